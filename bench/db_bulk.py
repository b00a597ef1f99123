# Peer of db_bulk.cpp: the same work on 100,000 rows held in a list, with
# the csv module (write, read back) and sorted() on two keys (the second
# descending). Prints "<name> <seconds>" per step.
import csv
import os
import tempfile
import time


def main():
    work = tempfile.mkdtemp(prefix="py_bench_bulk_")
    path = os.path.join(work, "bulk.csv")
    rows = [(i, "Customer " + str((i * 7919) % 100003), "City" + str(i % 97), ((i * 31) % 10007) / 4)
            for i in range(1, 100001)]
    t0 = time.perf_counter()
    with open(path, "w", newline="") as f:
        w = csv.writer(f)
        for r in rows:
            w.writerow(r)
    t1 = time.perf_counter()
    back = []
    with open(path, newline="") as f:
        for r in csv.reader(f):
            back.append((int(r[0]), r[1], r[2], float(r[3])))
    assert len(back) == 100000
    t2 = time.perf_counter()
    by_amount = sorted(back, key=lambda r: -r[3])
    result = sorted(by_amount, key=lambda r: r[2])
    assert len(result) == 100000
    t3 = time.perf_counter()
    print(f"bulk_copy_sdf {t1 - t0:.6f}")
    print(f"bulk_append_sdf {t2 - t1:.6f}")
    print(f"bulk_sort {t3 - t2:.6f}")
    os.remove(path)
    os.rmdir(work)


main()
