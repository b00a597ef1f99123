#!/usr/bin/env bash
# FPT memos: a table vx writes with FoxPro memos (block size from
# _SET_MBLOCKSIZE) read by python3-dbf and python3-dbfread; a FoxPro table
# python3-dbf writes read, changed and extended by vx; a damaged memo header.
set -u
bin=$(cd "$1" && pwd)
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
cd "$work"
status=0
cat >write.prg <<'PRG'
#include "set.ch"
#include "dbinfo.ch"
SET(_SET_MFILEEXT, ".fpt")
SET(_SET_MBLOCKSIZE, 32)
DBCREATE("vxfpt", {{"NAME","C",8,0},{"NOTE","M",10,0}})
USE vxfpt
? DBINFO(DBI_MEMOEXT), DBINFO(DBI_MEMOBLOCKSIZE), FILE("vxfpt.fpt"), FILE("vxfpt.dbt")
APPEND BLANK
_FIELD->name := "short"
_FIELD->note := "hi"
APPEND BLANK
_FIELD->name := "long"
_FIELD->note := REPLICATE("0123456789", 100)
APPEND BLANK
_FIELD->name := "none"
APPEND BLANK
_FIELD->name := "grown"
_FIELD->note := "a"
_FIELD->note := "line one" + CHR(13) + CHR(10) + REPLICATE("b", 70)
APPEND BLANK
_FIELD->name := "shrunk"
_FIELD->note := REPLICATE("c", 200)
_FIELD->note := "small"
CLOSE
SET(_SET_MFILEEXT, "")
USE vxfpt
? DBINFO(DBI_MEMOEXT), DBINFO(DBI_MEMOBLOCKSIZE)
DO WHILE !EOF()
  ? RECNO(), TRIM(FIELD->name), LEN(FIELD->note), LEFT(FIELD->note, 8)
  SKIP
ENDDO
CLOSE
PRG
cat >expect.out <<'OUT'

.fpt         32 .T. .F.
.fpt         32
         1 short          2 hi
         2 long       1000 01234567
         3 none          0 
         4 grown         80 line one
         5 shrunk          5 small
OUT
timeout 60 "$bin/vx" write.prg -R </dev/null >write.out 2>&1
if [ "$(cat expect.out)" == "$(cat write.out)" ]; then echo "ok: vx writes and reads FPT memos"; else echo "FAIL: write.prg"; diff expect.out write.out; status=1; fi
/usr/bin/python3 - <<'PY' || status=1
import dbf, dbfread
want = [("short", "hi"), ("long", "0123456789" * 100), ("none", ""), ("grown", "line one\r\n" + "b" * 70),
        ("shrunk", "small")]
got = [(r["NAME"], r["NOTE"] or "") for r in dbfread.DBF("vxfpt.dbf")]
assert got == want, got
t = dbf.Table("vxfpt.dbf")
t.open()
got = [(r.name.rstrip(), r.note) for r in t]
assert got == want, got
t.close()
print("ok: python3-dbfread and python3-dbf read the FPT memos vx wrote")
t = dbf.Table("pyfpt.dbf", "name C(10); note M", dbf_type="fp")
t.open(dbf.READ_WRITE)
t.append(("first", "memo from python"))
t.append(("second", "x" * 600))
t.close()
PY
cat >read.prg <<'PRG'
#include "dbinfo.ch"
USE pyfpt
? DBINFO(DBI_MEMOEXT), RECCOUNT()
? TRIM(FIELD->name), FIELD->note
SKIP
? TRIM(FIELD->name), LEN(FIELD->note)
REPLACE FIELD->note WITH "changed by vx"
APPEND BLANK
REPLACE FIELD->name WITH "vx", FIELD->note WITH REPLICATE("vx", 300)
CLOSE
PRG
timeout 60 "$bin/vx" read.prg -R </dev/null >read.out 2>&1
expected=$'\n.fpt          2\nfirst memo from python\nsecond        600'
if [ "$(cat read.out)" == "$expected" ]; then echo "ok: vx reads the FPT table python3-dbf wrote"; else echo "FAIL: vx read:"; cat -A read.out; status=1; fi
/usr/bin/python3 - <<'PY' || status=1
import dbfread
rows = [(r["NAME"], r["NOTE"]) for r in dbfread.DBF("pyfpt.dbf")]
assert rows == [("first", "memo from python"), ("second", "changed by vx"), ("vx", "vx" * 300)], rows
print("ok: python3-dbfread reads the memos vx changed and added")
PY
# A memo header with block size 0 is refused with the open error of the memo.
printf '\0\0\0\10\0\0\0\0' | dd of=pyfpt.fpt bs=1 seek=0 conv=notrunc status=none
cat >bad.prg <<'PRG'
ERRORBLOCK({|e| BREAK(e)})
BEGIN SEQUENCE
  USE pyfpt
RECOVER USING oErr
  ? oErr:subSystem, oErr:subCode, oErr:filename
END SEQUENCE
PRG
timeout 60 "$bin/vx" bad.prg -R </dev/null >bad.out 2>&1
expected=$'\nDBFNTX       1002 pyfpt.fpt'
if [ "$(cat bad.out)" == "$expected" ]; then echo "ok: a damaged FPT header is refused"; else echo "FAIL: bad header:"; cat -A bad.out; status=1; fi
exit $status
