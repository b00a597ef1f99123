# Peer of macro_block.cpp: x = x + 1 run 10,000,000 times at module level
# (a fresh globals dict, as a module's). Prints "<name> <seconds>".
import time

CODE = "x = 0\nfor _ in range(10000000):\n    x = x + 1\n"
start = time.perf_counter()
exec(CODE, {})
print("macro_block %.4f" % (time.perf_counter() - start))
