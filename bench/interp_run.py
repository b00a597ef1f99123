# Peer of interp_run.cpp: the same two scripts in python3.
# Prints one line per figure: "<name> <seconds>" (best of three runs).
import time


def for_loop():
    n_sum = 0
    for i in range(1, 5000001):
        n_sum = n_sum + i
    return n_sum


def fib(n):
    if n < 2:
        return n
    return fib(n - 1) + fib(n - 2)


def best(f, expected):
    seconds = []
    for _ in range(3):
        t0 = time.perf_counter()
        assert f() == expected
        seconds.append(time.perf_counter() - t0)
    return min(seconds)


print(f"for_loop {best(for_loop, 12500002500000):.6f}")
print(f"fib {best(lambda: fib(25), 75025):.6f}")
