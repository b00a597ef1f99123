#!/usr/bin/env bash
# Whole scripts, as a user runs them: `vx NAME.prg -R` against
# `python3 NAME.py` doing the same work, for every bench/scripts/NAME.prg.
# Each pair runs one after the other BENCH_ROUNDS times (default 3); each
# side's best whole-process time counts. The two must print the same
# result (blanks aside). Prints the ratio python3 / vx (at least 1: vx at
# least as fast). A script with a `// sizes: N M ...` line runs once per
# size, the size its one parameter (NAME_N); for each such script the
# runner also prints how the time grows from the first size to the last.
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
# Runs one case: script $1 with parameter $2 (may be empty).
run_case() {
  local name=$1 size=$2 label=$1${2:+_$2}
  local ours="" theirs="" failed="" vxOut pyOut
  for ((round = 1; round <= rounds; round++)); do
    if ! timed "$bin/vx" "$name.prg${size:+ $size}" -R; then failed="vx failed: $out"; break; fi
    [ -z "$ours" ] || awk -v a="$secs" -v b="$ours" 'BEGIN { exit !(a < b) }' && ours=$secs
    vxOut=$(tr -s ' \n' ' ' <<<"$out" | sed 's/^ //; s/ $//')
    if ! timed "$python" "$name.py" $size; then failed="python3 failed: $out"; break; fi
    [ -z "$theirs" ] || awk -v a="$secs" -v b="$theirs" 'BEGIN { exit !(a < b) }' && theirs=$secs
    pyOut=$(tr -s ' \n' ' ' <<<"$out" | sed 's/^ //; s/ $//')
    if [ "$vxOut" != "$pyOut" ]; then failed="results differ: vx \"$vxOut\", python3 \"$pyOut\""; break; fi
  done
  if [ -n "$failed" ]; then
    echo "  $label: $failed"
    status=1
    return
  fi
  vxTime[$label]=$ours
  local ratio
  ratio=$(awk -v a="$ours" -v b="$theirs" 'BEGIN { printf "%.2f", (a > 0 ? b / a : 0) }')
  printf '  %-24s vx %8.4fs  python3 %8.4fs  ratio %sx\n' "$label" "$ours" "$theirs" "$ratio"
}
for prg in "$here"/scripts/*.prg; do
  name=$(basename "$prg" .prg)
  read -r -a sizes <<<"$(sed -n 's|^// sizes: *||p' "$prg" | head -1)"
  if [ ${#sizes[@]} -eq 0 ]; then
    run_case "$name" ""
    continue
  fi
  for size in "${sizes[@]}"; do run_case "$name" "$size"; done
  first=${vxTime[${name}_${sizes[0]}]:-} last=${vxTime[${name}_${sizes[-1]}]:-}
  if [ ${#sizes[@]} -gt 1 ] && [ -n "$first" ] && [ -n "$last" ]; then
    awk -v a="$first" -v b="$last" -v n="$name" -v f="${sizes[0]}" -v l="${sizes[-1]}" \
      'BEGIN { printf "  %-24s vx %s / %s: %.2fx the time\n", n "_growth", l, f, (a > 0 ? b / a : 0) }'
  fi
done
exit $status
