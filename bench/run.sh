#!/usr/bin/env bash
# Runs each benchmark and its python3 peer doing the same work in the same
# run, and prints both figures and their ratio.
set -euo pipefail
benchdir=${1:?usage: run.sh BENCHDIR}

# The python3 peer of each benchmark: prints the seconds its work took.
peer() {
  case "$1" in
    macro_block)
      python3 -c '
import time
code = "x = 0\nfor _ in range(10000000):\n    x = x + 1\n"
t = time.perf_counter(); exec(code, {}); print("%.4f" % (time.perf_counter() - t))' ;;
    macro_compile)
      python3 -c '
import time
texts = ["nTotal%d = nTotal%d + aRow[%d] * %d" % (i % 97, i % 97, i % 7 + 1, i) for i in range(100000)]
t = time.perf_counter()
for s in texts: compile(s, "<macro>", "exec")
print("%.4f" % (time.perf_counter() - t))' ;;
    *) return 1 ;;
  esac
}

describe() {
  case "$1" in
    macro_block) echo "block {|| nCount := nCount + 1 } x 10,000,000 vs python3 x = x + 1" ;;
    macro_compile) echo "compile 100,000 distinct statements vs python3 compile()" ;;
    *) echo "$1" ;;
  esac
}

status=0
for prog in "$benchdir"/bench_*; do
  [ -x "$prog" ] || continue
  name=${prog##*/bench_}
  ours=$("$prog") || { echo "$name: failed"; status=1; continue; }
  if theirs=$(peer "$name"); then
    ratio=$(python3 -c "print('%.2f' % ($ours / $theirs))")
    echo "$name: $(describe "$name")"
    echo "  vx ${ours}s  python3 ${theirs}s  ratio vx/python3 ${ratio}"
    if [ "$name" = macro_compile ]; then
      python3 -c "print('  %.0f statements/s (vx)' % (100000 / $ours))"
    fi
  else
    echo "$name: vx ${ours}s (no peer)"
  fi
done
exit $status
