# Peer of for_loop.prg.
def main():
    total = 0
    count = 0
    for i in range(1, 5000001):
        total = total + i
        count = count + 2
    print(total, count)


main()
