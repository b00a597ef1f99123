# Peer of strings.prg.
import sys


def main(count):
    text = ""
    for i in range(1, count + 1):
        text += "item" + f"{i % 100:2d}" + ";"
    at = 0
    found = 0
    while True:
        hit = text.find("item 7;", at)
        if hit < 0:
            break
        found += 1
        at = hit + 1
    upper = text.upper()
    swapped = upper.replace("ITEM", "x")
    print(len(text), found, len(swapped))


main(int(sys.argv[1]))
