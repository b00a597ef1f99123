#!/usr/bin/env bash
# Runs every fuzz target side by side, seeded with (and replaying) its
# regression corpus under fuzz/corpus/<target>. Fails on the first crash,
# timeout or memory blow-up and shows the input that caused it.
#
#   fuzz.sh BINDIR            reproducible: a fixed seed and a fixed number of
#                             inputs per target (FUZZ_RUNS), the gate of `make test`
#   fuzz.sh BINDIR SECONDS    exploratory: a fresh seed, for SECONDS per target
set -euo pipefail
bindir=$(cd "$1" && pwd); seconds=${2:-}
runs=${FUZZ_RUNS:-40000}
root=$(cd "$(dirname "$0")/.." && pwd)
shopt -s nullglob
targets=()
for t in "$bindir"/*; do [ -f "$t" ] && [ -x "$t" ] && targets+=("$t"); done
[ ${#targets[@]} -gt 0 ] || { echo "fuzz: no targets"; exit 0; }
if [ -n "$seconds" ]; then budget=(-max_total_time="$seconds"); what="${seconds}s"
else budget=(-seed=1 -runs="$runs"); what="$runs inputs, seed 1"; fi
pids=(); names=()
for t in "${targets[@]}"; do
  name=$(basename "$t")
  seed="$root/fuzz/corpus/$name"
  work=$(mktemp -d)
  [ -d "$seed" ] && cp -r "$seed/." "$work/" 2>/dev/null || true
  ( cd "$work" && ASAN_OPTIONS=detect_leaks=0 "$t" "${budget[@]}" -timeout=25 -rss_limit_mb=4096 \
      -max_len=4096 -print_final_stats=0 "$work" >"$work/log" 2>&1 \
    || { echo "fuzz: $name failed"; grep -m1 -B2 -A30 "^==[0-9]*==\|^ALARM\|^SUMMARY" "$work/log" | head -n 60
         for f in "$work"/crash-* "$work"/timeout-* "$work"/oom-*; do echo "input $f:"; head -c 600 "$f" | od -c | head -n 20; done
         echo "fuzz: $name kept its inputs and log in $work"; exit 1; }
    rm -rf "$work" ) &
  pids+=($!); names+=("$name")
done
status=0
for i in "${!pids[@]}"; do
  if wait "${pids[$i]}"; then echo "fuzz: ${names[$i]} ok ($what)"; else status=1; fi
done
exit $status
