# Peer of classes_send.cpp: the same sends on a python3 class instance, 100
# to a loop iteration as the blocks there hold 100 sends.
# Prints one line per figure: "<name> <seconds>".
import time

UNROLL = 100
COUNT = 1000000 // UNROLL


class Counter:
    def __init__(self):
        self.nTotal = 0

    def inc(self, n):
        return n + 1


def best(f):
    return min(f() for _ in range(5))


def timed(statement):
    body = "\n".join("        " + statement for _ in range(UNROLL))
    src = (f"def run(o):\n    t0 = time.perf_counter()\n    for _ in range({COUNT}):\n{body}\n"
           "    return time.perf_counter() - t0\n")
    scope = {"time": time}
    exec(src, scope)
    return lambda: scope["run"](Counter())


sends = timed("o.inc(1)")
data = timed("o.nTotal = o.nTotal + 1")


print(f"inline_send {best(sends):.6f}")
print(f"data_read_write {best(data):.6f}")
