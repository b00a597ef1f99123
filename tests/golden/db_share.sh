#!/usr/bin/env bash
# Two processes sharing one table: appends of 10,000 records each end with
# 20,000 intact records; 1,000 increments each of one counter under RLOCK
# end at 2,000; an exclusive open makes the other's opens fail with
# NETERR(); a process killed while appending leaves a table that opens
# with every committed record.
set -u
bin=$(cd "$1" && pwd)
here=$(cd "$(dirname "$0")" && pwd)
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
cp "$here"/db_share/*.prg "$work/"
cd "$work"
vx() { timeout 120 "$bin/vx" "$@" </dev/null; }
status=0
check() {  # name expected actual
  if [ "$2" == "$3" ]; then echo "ok: $1"; else echo "FAIL: $1: expected [$2], got [$3]"; status=1; fi
}

vx "make.prg shared" -R >/dev/null 2>&1
vx "append.prg A" -R >a.log 2>&1 & pa=$!
vx "append.prg B" -R >b.log 2>&1 & pb=$!
wait $pa; wait $pb
check "two appenders" "20000 10000 10000 0" "$(vx "check.prg shared" -R 2>&1 | sed -n 2p | tr -s ' ' | sed 's/^ //')"
cat a.log b.log
/usr/bin/python3 - <<'PY' || status=1
import dbfread
rows = list(dbfread.DBF("shared.dbf"))
assert len(rows) == 20000, len(rows)
for who in "AB":
    ns = sorted(r["N"] for r in rows if r["WHO"] == who)
    assert ns == list(range(1, 10001)), who
print("ok: python3-dbfread reads the 20000 records, each writer's 1..10000 once")
PY

rm -f shared.dbf
vx "make.prg shared" -R >/dev/null 2>&1
printf 'USE shared\nAPPEND BLANK\n_FIELD->n := 0\nCLOSE\n' > one.prg
vx one.prg -R >/dev/null 2>&1
vx counter.prg -R >c1.log 2>&1 & p1=$!
vx counter.prg -R >c2.log 2>&1 & p2=$!
wait $p1; wait $p2
cat c1.log c2.log
check "two counters" "2000" "$(vx "check.prg shared" -R 2>&1 | sed -n 3p | tr -d ' ')"

vx "make.prg crash" -R >/dev/null 2>&1
"$bin/vx" crash.prg -R >/dev/null 2>&1 & pc=$!
sleep 1
kill -9 $pc; wait $pc 2>/dev/null
out=$(vx "check.prg crash" -R 2>&1 | sed -n 2p | tr -s ' ' | sed 's/^ //')
count=${out%% *}
check "killed appender leaves intact records" "$count 0 0 0" "$out"
if [ "${count:-0}" -gt 0 ] 2>/dev/null; then echo "ok: $count committed records"; else echo "FAIL: no committed records"; status=1; fi
# Two appenders sharing a table and its index: every key, in order.
vx mkindexed.prg -R >/dev/null 2>&1
vx "appindexed.prg A" -R >ia.log 2>&1 & pa=$!
vx "appindexed.prg B" -R >ib.log 2>&1 & pb=$!
wait $pa; wait $pb
cat ia.log ib.log
check "two appenders with a shared index" "6000 6000|6000 0|.T. B 1500" "$(vx chkindexed.prg -R 2>&1 | sed 1d | tr -s ' ' | sed 's/^ //' | paste -sd'|')"

# An exclusive open in one process: another's opens fail with NETERR().
rm -f held release
vx hold.prg -R >/dev/null 2>&1 & ph=$!
for _ in $(seq 100); do [ -f held ] && break; sleep 0.05; done
check "open while held exclusively" "shared: .T. .F.|exclusive: .T. .F." "$(vx try.prg -R 2>&1 | sed 1d | paste -sd'|')"
touch release; wait $ph
check "open after release" "shared: .F. .T.|exclusive: .F. .T." "$(vx try.prg -R 2>&1 | sed 1d | paste -sd'|')"
rm -f held release
vx flock.prg -R >/dev/null 2>&1 & ph=$!
for _ in $(seq 100); do [ -f held ] && break; sleep 0.05; done
n=$(vx "check.prg shared" -R 2>&1 | sed -n 2p | awk '{print $1}')
check "locks against a file lock" "rlock: .F. flock: .F.|append: .T. $n" "$(vx tryappend.prg -R 2>&1 | sed 1d | tr -s ' ' | paste -sd'|')"
touch release; wait $ph
exit $status
