#!/usr/bin/env bash
# ASort of numbers and strings, with and without a block, against python3 in the same run: prints each figure and
# the ratio (python3 time / ours; at least 1 means at least as fast).
#   bench/rtl_data.sh [bench-dir]   (default build/bench)
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
dir=$(cd "${1:-build/bench}" && pwd)
ours=$("$dir/bench_rtl_data_sort")
peer=$(python3 "$here/rtl_data_sort.py")
status=0
while read -r name secs; do
  p=$(awk -v n="$name" '$1 == n { print $2 }' <<<"$peer")
  ratio=$(awk -v a="$secs" -v b="$p" 'BEGIN { printf "%.2f", b / a }')
  printf '%-16s vx %.3fs  python3 %.3fs  ratio %sx\n' "$name" "$secs" "$p" "$ratio"
  awk -v r="$ratio" 'BEGIN { exit !(r >= 1) }' || status=1
done <<<"$ours"
exit $status
