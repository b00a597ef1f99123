#!/usr/bin/env bash
# Tables and memos written by vx read by python3-dbf and python3-dbfread
# with the same values, and a table python3-dbf writes read (and extended)
# by vx.
set -u
bin=$(cd "$1" && pwd)
here=$(cd "$(dirname "$0")" && pwd)
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
cp "$here"/db_interop/*.prg "$work/"
cd "$work"
status=0
timeout 60 "$bin/vx" write.prg -R </dev/null || status=1
/usr/bin/python3 - <<'PY' || status=1
import datetime, dbf, dbfread
want = [
    ("Widget", 42, -1234.5, datetime.date(2024, 2, 29), True, "first memo\r\nsecond line"),
    ("Gadget", 0, 0.25, None, False, "x" * 1000),
]
rows = list(dbfread.DBF("vxmade.dbf"))
got = [(r["NAME"], r["QTY"], r["PRICE"], r["DAY"], r["OK"], r["NOTE"]) for r in rows]
assert got == want, got
deleted = list(dbfread.DBF("vxmade.dbf").deleted)
assert len(deleted) == 1, deleted
t = dbf.Table("vxmade.dbf")
t.open()
assert len(t) == 3, len(t)
got = [(r.name.rstrip(), r.qty, r.price, r.day, r.ok, r.note) for r in list(t)[:2]]
assert got[0] == want[0], got[0]
assert got[1][:3] == want[1][:3] and got[1][4:] == want[1][4:], got[1]
assert dbf.is_deleted(t[2])
t.close()
print("ok: python3-dbfread and python3-dbf read the table vx wrote")
t = dbf.Table("pymade.dbf", "name C(15); qty N(5,0); price N(8,2); day D; ok L; note M", dbf_type="db3")
t.open(dbf.READ_WRITE)
t.append(("Python row", 7, 3.5, datetime.date(1999, 12, 31), True, "memo from python"))
t.append(("Second", -3, -0.75, datetime.date(2000, 1, 1), False, "another memo " * 50))
t.close()
PY
timeout 60 "$bin/vx" read.prg -R </dev/null >read.out 2>&1
expected=$'\n         2          6        225         48\n         1 [Python row     ]     7     3.50 19991231 .T.         16 [memo from python]\n         2 [Second         ]    -3    -0.75 20000101 .F.        650 [another memo another]'
if [ "$(cat read.out)" == "$expected" ]; then echo "ok: vx reads the table python3-dbf wrote"; else echo "FAIL: vx read:"; cat -A read.out; status=1; fi
/usr/bin/python3 - <<'PY' || status=1
import dbfread
rows = list(dbfread.DBF("pymade.dbf"))
assert len(rows) == 3 and rows[2]["NAME"] == "added by vx" and rows[2]["NOTE"] == "memo added by vx", rows[-1]
print("ok: python3-dbfread reads the record vx appended to the python3-dbf table")
PY
exit $status
