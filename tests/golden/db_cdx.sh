#!/usr/bin/env bash
# CDX bags through vx under DBFCDX: ten tags of a production bag kept in
# order through appends, changes, deletes and PACK (their page layout
# checked by cdxcheck.py); the ord* functions on tags; two work areas and
# two processes sharing a bag; python3-dbfread and python3-dbf reading the
# DBF and FPT files, and a FoxPro table from python3-dbf indexed; damaged
# bags reported as corruption with every record kept; tables COPY TO and
# SORT TO write from a DBFCDX area keep FPT memos.
set -u
bin=$(cd "$1" && pwd)
here=$(cd "$(dirname "$0")" && pwd)/db_cdx
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
cd "$work"
status=0
py=/usr/bin/python3

# same NAME EXPECTED-FILE GOT-FILE
same() {
  if cmp -s "$2" "$3"; then echo "ok: $1"; else echo "FAIL: $1"; diff "$2" "$3" | head -30; status=1; fi
}
# run SCRIPT [OUT]: runs SCRIPT.prg, compares its output with OUT.out
run() {
  local out=${2:-$1}
  cp "$here/$1.prg" .
  timeout 120 "$bin/vx" "$1.prg" -R </dev/null >"$out.got" 2>&1
  same "$out" "$here/$out.out" "$out.got"
}

run tags
"$py" "$here/cdxcheck.py" people.cdx >layout.got 2>&1
same "tags layout" "$here/tags.layout" layout.got
# The keys stored in tag NAME, decompressed from its leaves, against the
# table's names sorted here.
"$py" "$here/cdxcheck.py" people.cdx NAME >name.got 2>&1
"$py" - >name.want <<'PY'
import dbfread
rows = sorted((r["NAME"].ljust(14), n) for n, r in enumerate(dbfread.DBF("people.dbf"), 1))
print("\n".join("%s|%d" % row for row in rows))
PY
same "tag NAME holds every name in order" name.want name.got

# The DBF and FPT of the ten-tag table as python3-dbfread and python3-dbf see them.
cp "$here/list.prg" .
timeout 60 "$bin/vx" list.prg -R </dev/null >list.got 2>&1
"$py" - >pylist.got 2>&1 <<'PY'
import sys, dbf, dbfread
rows = ["%d|%s|%s|%s" % (r["ID"], r["NAME"], r["CITY"], r["NOTE"]) for r in dbfread.DBF("people.dbf")]
t = dbf.Table("people.dbf")
t.open()
again = ["%d|%s|%s|%s" % (r.id, r.name.rstrip(), r.city.rstrip(), r.note) for r in t]
t.close()
assert rows == again, "python3-dbf and python3-dbfread differ"
# vx puts the line end before each line.
sys.stdout.write("".join("\n" + r for r in rows))
PY
same "python3-dbfread and python3-dbf read the DBFCDX table and its FPT memos" list.got pylist.got

run orders
for bag in p extra agebag; do
  "$py" "$here/cdxcheck.py" $bag.cdx | tail -1 >bag.got
  same "$bag.cdx layout" <(echo "layout ok") bag.got
done

run share
"$py" "$here/cdxcheck.py" s.cdx | tail -1 >bag.got
same "s.cdx layout after sharing" <(echo "layout ok") bag.got
# Two processes append to one shared table at once.
cp "$here/writer.prg" "$here/reader.prg" .
printf 'RDDSETDEFAULT("DBFCDX")\nUSE s EXCLUSIVE\nZAP\n' >zap.prg
timeout 60 "$bin/vx" zap.prg -R </dev/null >/dev/null 2>&1
timeout 120 "$bin/vx" "writer.prg x" -R </dev/null >writer1.got 2>&1 &
w1=$!
timeout 120 "$bin/vx" "writer.prg y" -R </dev/null >writer2.got 2>&1 &
w2=$!
wait $w1 $w2
timeout 60 "$bin/vx" reader.prg -R </dev/null >reader.got 2>&1
cat writer1.got writer2.got >>reader.got
same "two processes append through one bag" "$here/reader.out" reader.got

# A FoxPro table python3-dbf writes, indexed by vx: the production flag does
# not keep other readers from it.
"$py" - <<'PY'
import dbf
t = dbf.Table("pyt.dbf", "name C(8); qty N(5,0); memo M", dbf_type="fp")
t.open(dbf.READ_WRITE)
for row in [("pear", 3, "green"), ("apple", 12, "red"), ("fig", 7, "")]:
    t.append(row)
t.close()
PY
run pyindex
"$py" - >pyread.got 2>&1 <<'PY'
import dbf, dbfread
print([(r["NAME"], r["QTY"], r["MEMO"]) for r in dbfread.DBF("pyt.dbf")])
t = dbf.Table("pyt.dbf")
t.open()
print([(r.name.rstrip(), r.qty, r.memo) for r in t])
t.close()
print(open("pyt.dbf", "rb").read()[28] & 1)
PY
same "python3-dbf reads the table vx indexed" "$here/pyread.out" pyread.got

# COPY TO and SORT TO from a DBFCDX area: FPT memos python3-dbfread reads.
cp "$here/bulk.prg" .
timeout 60 "$bin/vx" bulk.prg -R </dev/null >bulk.got 2>&1
"$py" - >>bulk.got 2>&1 <<'PY'
import dbfread
for name in ("dst", "srt", "one"):
    print(name, [(r["NAME"], r["QTY"], r["NOTE"]) for r in dbfread.DBF(name + ".dbf")])
PY
same "bulk output from DBFCDX, read by python3-dbfread" "$here/bulk.out" bulk.got

# Damaged bags: each case is reported as the driver's corruption error, no
# walk runs away, and every record (and the change made) is in the table.
run damage
cp d.dbf d0.dbf
cp d.cdx d0.cdx
cp "$here/probe.prg" .
for c in pointer cycle count layout truncated header; do
  cp d0.dbf d.dbf
  cp d0.cdx d.cdx
  "$py" "$here/damage.py" d.cdx $c
  timeout 60 "$bin/vx" probe.prg -R </dev/null >"damage_$c.got" 2>&1
  same "damaged bag: $c" "$here/damage_$c.out" "damage_$c.got"
done
exit $status
