# Peer of gt_screen.cpp: the same repaints of a 25x80 screen held as a list
# of lists of (character, attribute) cells. Prints "<name> <seconds>".
import time

ROWS, COLS = 25, 80
screen = [[(" ", 0x07) for _ in range(COLS)] for _ in range(ROWS)]
lines = ["".join(chr(65 + (k + c) % 26) for c in range(COLS)) for k in range(26)]
cells = [chr(65 + k) for k in range(26)]
attrs = [0x1F, 0x4E]


def best(f):
    times = []
    for _ in range(3):
        t0 = time.perf_counter()
        f()
        times.append(time.perf_counter() - t0)
    return min(times)


def rows():
    for frame in range(10000):
        attr = attrs[frame & 1]
        for r in range(ROWS):
            text = lines[(r + frame) % 26]
            row = screen[r]
            for c in range(COLS):
                row[c] = (text[c], attr)


def cell_by_cell():
    for frame in range(1000):
        attr = attrs[frame & 1]
        for r in range(ROWS):
            row = screen[r]
            for c in range(COLS):
                row[c] = (cells[(r + c + frame) % 26], attr)


print("dispoutat_rows %.6f" % best(rows))
print("dispoutat_cells %.6f" % best(cell_by_cell))
