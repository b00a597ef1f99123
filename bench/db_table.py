# Peer of db_table.cpp: the same table work with python3-dbf (Debian's
# python3-dbf, run by /usr/bin/python3), which has no index: the seeks use a
# dict from key to record built once. Prints "<name> <seconds>" per step.
import os
import sys
import tempfile
import time

try:
    import dbf
except ImportError:
    os.execv("/usr/bin/python3", ["/usr/bin/python3"] + sys.argv)


def main():
    work = tempfile.mkdtemp(prefix="py_bench_db_")
    os.chdir(work)
    t0 = time.perf_counter()
    table = dbf.Table("benchdb", "id N(8,0); name C(20); city C(12); amount N(10,2)", dbf_type="db3")
    table.open(dbf.READ_WRITE)
    for i in range(1, 100001):
        table.append(((i * 7919) % 100003, "Customer " + str(i), "City", i / 4))
    # Reading a table open for writing is slow in python3-dbf (it grows
    # worse than linearly); reopened read-only, its reads are linear.
    table.close()
    table.open(dbf.READ_ONLY)
    t1 = time.perf_counter()
    by_id = {}
    for i in range(len(table)):
        by_id.setdefault(table[i].id, i)
    found = 0
    for i in range(1, 20001):
        if (i * 5 * 7919) % 100003 in by_id:
            found += 1
    assert found == 20000, found
    t2 = time.perf_counter()
    total = 0.0
    for i in range(len(table)):
        total += table[i].amount
    assert abs(total - 1250012500.0) < 1e-3, total
    t3 = time.perf_counter()
    table.close()
    print(f"db_append {t1 - t0:.6f}")
    print(f"db_seek {t2 - t1:.6f}")
    print(f"db_scan {t3 - t2:.6f}")
    print(f"db_total {t3 - t0:.6f}")
    for name in os.listdir(work):
        os.remove(os.path.join(work, name))
    os.rmdir(work)


main()
