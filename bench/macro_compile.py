# Peer of macro_compile.cpp: compile() of 100,000 distinct statements of the
# same shape. Prints "<name> <seconds>".
import time

texts = ["nTotal%d = nTotal%d + aRow[%d] * %d" % (i % 97, i % 97, i % 7 + 1, i) for i in range(100000)]
start = time.perf_counter()
for text in texts:
    compile(text, "<macro>", "exec")
print("macro_compile %.4f" % (time.perf_counter() - start))
