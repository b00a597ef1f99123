# Peer of db_bulk.cpp: the same work on 100,000 rows with the csv module
# and sorted(). The open table is a list of rows (as vx's open table is its
# records in memory); each step ends with the file the vx command writes:
#   bulk_copy_sdf:   the rows written to a text file
#   bulk_append_sdf: the text file read back (fields converted) and the rows
#                    appended to a table written as a file
#   bulk_sort:       the rows sorted on two keys (the second descending) and
#                    written as a new table file
# Each step runs REPEATS times and its best time counts, as in db_bulk.cpp.
# Prints "<name> <seconds>" per step.
import csv
import os
import tempfile
import time

REPEATS = 5


def write_rows(path, rows):
    with open(path, "w", newline="") as f:
        csv.writer(f).writerows(rows)


def main():
    work = tempfile.mkdtemp(prefix="py_bench_bulk_")
    text = os.path.join(work, "bulk.txt")
    table_in = os.path.join(work, "bulkin.csv")
    sorted_table = os.path.join(work, "bulksort.csv")
    rows = [(i, "Customer " + str((i * 7919) % 100003), "City" + str(i % 97), ((i * 31) % 10007) / 4)
            for i in range(1, 100001)]
    best = {"bulk_copy_sdf": 1e9, "bulk_append_sdf": 1e9, "bulk_sort": 1e9}
    for _ in range(REPEATS):
        t0 = time.perf_counter()
        write_rows(text, rows)
        t1 = time.perf_counter()
        appended = []
        with open(text, newline="") as f:
            for r in csv.reader(f):
                appended.append((int(r[0]), r[1], r[2], float(r[3])))
        write_rows(table_in, appended)
        t2 = time.perf_counter()
        by_amount = sorted(rows, key=lambda r: -r[3])
        result = sorted(by_amount, key=lambda r: r[2])
        write_rows(sorted_table, result)
        t3 = time.perf_counter()
        assert len(appended) == 100000 and len(result) == 100000
        best["bulk_copy_sdf"] = min(best["bulk_copy_sdf"], t1 - t0)
        best["bulk_append_sdf"] = min(best["bulk_append_sdf"], t2 - t1)
        best["bulk_sort"] = min(best["bulk_sort"], t3 - t2)
    for name, secs in best.items():
        print(f"{name} {secs:.6f}")
    for path in (text, table_in, sorted_table):
        os.remove(path)
    os.rmdir(work)


main()
