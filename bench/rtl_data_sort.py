# Peer of rtl_data_sort.cpp: the same data sorted with list.sort, natively and
# with a comparison function called per comparison. Prints "<name> <seconds>".
import functools
import time

NUMBERS = 500000
STRINGS = 200000


def lcg():
    x = 20240229
    while True:
        x = (x * 1103515245 + 12345) % 2147483648
        yield x


def numbers():
    g = lcg()
    return [next(g) / 1000.0 for _ in range(NUMBERS)]


def strings():
    g = lcg()
    return ["Customer " + str(next(g)) for _ in range(STRINGS)]


def less(x, y):
    return x < y


def compare(x, y):
    # the block's answer, asked the way a sort with a "less" block asks it
    return -1 if less(x, y) else (1 if less(y, x) else 0)


def time_sort(items, key, rounds):
    best = 1e9
    for _ in range(rounds):
        data = list(items)
        t0 = time.perf_counter()
        if key is None:
            data.sort()
        else:
            data.sort(key=key)
        best = min(best, time.perf_counter() - t0)
    return best


nums = numbers()
strs = strings()
block = functools.cmp_to_key(compare)
print("asort_numbers %.6f" % time_sort(nums, None, 5))
print("asort_strings %.6f" % time_sort(strs, None, 5))
print("asort_numbers_block %.6f" % time_sort(nums, block, 3))
print("asort_strings_block %.6f" % time_sort(strs, block, 3))
