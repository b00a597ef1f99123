#!/usr/bin/env bash
# Runs every benchmark program and, in the same run, its python3 peer
# (bench/<name>.py doing the same work), and prints each figure with the
# ratio python3 / vx (at least 1: vx at least as fast).
#   bench/run.sh [bench-dir]   (default build/bench)
# Programs print "<name> <seconds>" lines; other lines are shown as they are.
set -uo pipefail
here=$(cd "$(dirname "$0")" && pwd)
dir=$(cd "${1:-build/bench}" && pwd)
status=0
for prog in "$dir"/bench_*; do
  [ -f "$prog" ] && [ -x "$prog" ] || continue
  name=${prog##*/bench_}
  echo "== $name"
  if ! ours=$("$prog"); then
    echo "$name: the benchmark failed"
    status=1
    continue
  fi
  peer=""
  if [ -f "$here/$name.py" ]; then
    peer=$(python3 "$here/$name.py") || { echo "$name: the python3 peer failed"; status=1; }
  fi
  while IFS= read -r line; do
    read -r figure secs extra <<<"$line"
    if [[ -z "${extra:-}" && "${secs:-}" =~ ^[0-9]+(\.[0-9]+)?$ ]]; then
      theirs=$(awk -v n="$figure" '$1 == n { print $2 }' <<<"$peer")
      if [ -n "$theirs" ]; then
        ratio=$(awk -v a="$secs" -v b="$theirs" 'BEGIN { printf "%.2f", (a > 0 ? b / a : 0) }')
        printf '  %-24s vx %8.4fs  python3 %8.4fs  ratio %sx\n' "$figure" "$secs" "$theirs" "$ratio"
      else
        printf '  %-24s vx %8.4fs  (no python3 peer)\n' "$figure" "$secs"
      fi
    else
      echo "  $line"
    fi
  done <<<"$ours"
done
# The preprocessor driver's throughput runs on the programs themselves.
if [ -x "$dir/../bin/vx" ] && [ -f "$here/vx_preprocess.sh" ]; then
  echo "== vx_preprocess"
  bash "$here/vx_preprocess.sh" "$dir/../bin" | sed 's/^/  /' || status=1
fi
exit $status
