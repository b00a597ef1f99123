# Peer of sends.prg.
class Counter:
    def __init__(self):
        self.nTotal = 0

    def inc(self, n):
        return n + 1


def main():
    o = Counter()
    n = 0
    for i in range(1, 1000001):
        n = o.inc(n)
    for i in range(1, 1000001):
        o.nTotal = o.nTotal + 1
    print(n, o.nTotal)


main()
