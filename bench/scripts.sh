#!/usr/bin/env bash
# Whole scripts, as a user runs them: `vx NAME.prg -R` against
# `python3 NAME.py` doing the same work, for every bench/scripts/NAME.prg.
# Each pair runs one after the other BENCH_ROUNDS times (default 3); each
# side's best whole-process time counts. The two must print the same
# result (blanks aside). Prints the ratio python3 / vx (at least 1: vx at
# least as fast), and how string building grows from 200k to 400k pieces.
#   bench/scripts.sh [bin-dir]   (default build/bin)
set -uo pipefail
here=$(cd "$(dirname "$0")" && pwd)
bin=$(cd "${1:-build/bin}" && pwd)
rounds=${BENCH_ROUNDS:-3}
# The interpreter itself, not a launcher shim in front of it.
python=${PYTHON:-$(python3 -c 'import sys; print(sys.executable)')}
status=0
echo "  peer: $python ($("$python" --version 2>&1))"
# Runs "$@" in the scripts' directory; sets `secs` and `out`.
timed() {
  local t0=$EPOCHREALTIME
  out=$(cd "$here/scripts" && "$@" 2>&1 </dev/null)
  local rc=$?
  secs=$(awk -v a="$t0" -v b="$EPOCHREALTIME" 'BEGIN { printf "%.4f", b - a }')
  return $rc
}
declare -A vxTime
for prg in "$here"/scripts/*.prg; do
  name=$(basename "$prg" .prg)
  ours="" theirs="" failed=""
  for ((round = 1; round <= rounds; round++)); do
    if ! timed "$bin/vx" "$name.prg" -R; then failed="vx failed: $out"; break; fi
    [ -z "$ours" ] || awk -v a="$secs" -v b="$ours" 'BEGIN { exit !(a < b) }' && ours=$secs
    vxOut=$(tr -s ' \n' ' ' <<<"$out" | sed 's/^ //; s/ $//')
    if ! timed "$python" "$name.py"; then failed="python3 failed: $out"; break; fi
    [ -z "$theirs" ] || awk -v a="$secs" -v b="$theirs" 'BEGIN { exit !(a < b) }' && theirs=$secs
    pyOut=$(tr -s ' \n' ' ' <<<"$out" | sed 's/^ //; s/ $//')
    if [ "$vxOut" != "$pyOut" ]; then failed="results differ: vx \"$vxOut\", python3 \"$pyOut\""; break; fi
  done
  if [ -n "$failed" ]; then
    echo "  $name: $failed"
    status=1
    continue
  fi
  vxTime[$name]=$ours
  ratio=$(awk -v a="$ours" -v b="$theirs" 'BEGIN { printf "%.2f", (a > 0 ? b / a : 0) }')
  printf '  %-24s vx %8.4fs  python3 %8.4fs  ratio %sx\n' "$name" "$ours" "$theirs" "$ratio"
done
if [ -n "${vxTime[strings_200k]:-}" ] && [ -n "${vxTime[strings_400k]:-}" ]; then
  awk -v a="${vxTime[strings_200k]}" -v b="${vxTime[strings_400k]}" \
    'BEGIN { printf "  %-24s vx 400k / 200k pieces: %.2fx the time\n", "strings_growth", (a > 0 ? b / a : 0) }'
fi
exit $status
