#!/usr/bin/env bash
# Class-system sends against python3 in the same run: prints each figure and
# the ratio (python3 time / ours; at least 1 means at least as fast). The
# "_native" figures (the class system without the macro evaluator) are
# compared with the same python3 figure.
#   bench/classes.sh [bench-dir]   (default build/bench)
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
dir=$(cd "${1:-build/bench}" && pwd)
ours=$("$dir/bench_classes_send")
peer=$(python3 "$here/classes_send.py")
status=0
while read -r name secs; do
  p=$(awk -v n="${name%_native}" '$1 == n { print $2 }' <<<"$peer")
  ratio=$(awk -v a="$secs" -v b="$p" 'BEGIN { printf "%.2f", b / a }')
  printf '%-22s vx %.3fs  python3 %.3fs  ratio %sx\n' "$name" "$secs" "$p" "$ratio"
  awk -v r="$ratio" 'BEGIN { exit !(r >= 1) }' || status=1
done <<<"$ours"
exit $status
