# Peer of macros.prg.
def main():
    total = 0
    for i in range(1, 200001):
        expr = "i * 2 + " + str(i)
        total += eval(expr)
    print(total)


main()
