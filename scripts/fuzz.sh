#!/usr/bin/env bash
# Runs every fuzz target for a fixed time, seeded with (and replaying) its
# regression corpus under fuzz/corpus/<target>. Fails on the first crash.
set -euo pipefail
bindir=$(cd "$1" && pwd); seconds=${2:-60}
root=$(cd "$(dirname "$0")/.." && pwd)
shopt -s nullglob
targets=()
for t in "$bindir"/*; do [ -f "$t" ] && [ -x "$t" ] && targets+=("$t"); done
[ ${#targets[@]} -gt 0 ] || { echo "fuzz: no targets"; exit 0; }
pids=(); names=()
for t in "${targets[@]}"; do
  name=$(basename "$t")
  seed="$root/fuzz/corpus/$name"
  work=$(mktemp -d)
  [ -d "$seed" ] && cp -r "$seed/." "$work/" 2>/dev/null || true
  ( cd "$work" && ASAN_OPTIONS=detect_leaks=0 "$t" -max_total_time="$seconds" -timeout=10 -rss_limit_mb=4096 \
      -max_len=4096 -print_final_stats=0 "$work" >"$work/log" 2>&1 \
    || { echo "fuzz: $name failed"; tail -n 40 "$work/log"; ls "$work"/crash-* "$work"/timeout-* 2>/dev/null; exit 1; } ) &
  pids+=($!); names+=("$name")
done
status=0
for i in "${!pids[@]}"; do
  if wait "${pids[$i]}"; then echo "fuzz: ${names[$i]} ok (${seconds}s)"; else status=1; fi
done
exit $status
