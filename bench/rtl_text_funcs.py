# Peer of rtl_text_funcs.cpp: the same work over 100,000 strings with
# python3's own string operations. Prints "<name> <seconds>" per figure.
import time

COUNT = 100000


def best(f):
    return min(f() for _ in range(11))


def timed(fn):
    def once():
        t0 = time.perf_counter()
        fn()
        return time.perf_counter() - t0
    return once


strs = [f"Customer {i} lives at {i * 7} Elm Street, room {i % 97}" for i in range(COUNT)]
nums = [i * 12.345 - 50000.0 for i in range(COUNT)]
sink = 0


def substr():
    global sink
    total = 0
    for s in strs:
        total += len(s[9:14])
    sink += total


def at():
    global sink
    total = 0
    for s in strs:
        total += s.find("room") + 1
    sink += total


def strtran():
    global sink
    total = 0
    for s in strs:
        total += len(s.replace("e", "EE"))
    sink += total


def transform_num():
    global sink
    total = 0
    for n in nums:
        total += len(format(n, "10,.2f"))
    sink += total


def transform_str():
    global sink
    total = 0
    for s in strs:
        total += len(s.upper())
    sink += total


for name, fn in [("substr", substr), ("at", at), ("strtran", strtran),
                 ("transform_num", transform_num), ("transform_str", transform_str)]:
    print(f"{name} {best(timed(fn)):.6f}")
