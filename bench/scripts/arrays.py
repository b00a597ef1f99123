# Peer of arrays.prg.
def main():
    a = []
    for i in range(1, 500001):
        a.append((i * 7919) % 500000)
    a.sort()
    total = 0

    def add(x):
        nonlocal total
        total += x

    for x in a:
        add(x)
    at = a.index(499999) + 1
    print(len(a), total, at)


main()
