#!/usr/bin/env bash
# Interpreter scripts against python3 in the same run: prints each figure and
# the ratio (ours / python3). The FOR loop must be at least as fast as
# python3 (ratio <= 1), Fibonacci within three times its time (ratio <= 3).
#   bench/interp.sh [bench-dir]   (default build/bench)
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
dir=$(cd "${1:-build/bench}" && pwd)
ours=$("$dir/bench_interp_run")
peer=$(python3 "$here/interp_run.py")
status=0
while read -r name secs; do
  p=$(awk -v n="$name" '$1 == n { print $2 }' <<<"$peer")
  ratio=$(awk -v a="$secs" -v b="$p" 'BEGIN { printf "%.2f", a / b }')
  case $name in for_loop) limit=1 ;; *) limit=3 ;; esac
  printf '%-10s vx %.3fs  python3 %.3fs  ratio %sx (limit %sx)\n' "$name" "$secs" "$p" "$ratio" "$limit"
  awk -v r="$ratio" -v l="$limit" 'BEGIN { exit !(r <= l) }' || status=1
done <<<"$ours"
exit $status
