#!/usr/bin/env bash
# Runs every benchmark program and, in the same run, its python3 peer
# (bench/<name>.py doing the same work), and prints each figure with the
# ratio python3 / vx (at least 1: vx at least as fast).
#   bench/run.sh [bench-dir]   (default build/bench)
# Programs print "<name> <seconds>" lines; other lines are shown as they are
# (those of the last round). Each program and its peer run one after the
# other BENCH_ROUNDS times (default 3), and each side's best time of a
# figure counts: a busy host slows single runs by up to 2x.
set -uo pipefail
here=$(cd "$(dirname "$0")" && pwd)
dir=$(cd "${1:-build/bench}" && pwd)
rounds=${BENCH_ROUNDS:-3}
status=0
# The "<name> <seconds>" lines of all rounds reduced to each name's least
# time, in the order of first appearance; other lines of the last round.
best_of() {
  awk '
    NF == 2 && $2 ~ /^[0-9]+(\.[0-9]+)?$/ {
      if (!($1 in best)) { order[++n] = $1; best[$1] = $2 }
      else if ($2 + 0 < best[$1] + 0) best[$1] = $2
      next
    }
    /^--round--$/ { delete other; m = 0; next }
    { other[++m] = $0 }
    END {
      for (i = 1; i <= n; i++) print order[i], best[order[i]]
      for (i = 1; i <= m; i++) print other[i]
    }'
}
for prog in "$dir"/bench_*; do
  [ -f "$prog" ] && [ -x "$prog" ] || continue
  name=${prog##*/bench_}
  echo "== $name"
  ours=""
  peer=""
  failed=0
  for ((round = 1; round <= rounds; round++)); do
    if ! out=$("$prog"); then
      echo "$name: the benchmark failed"
      failed=1
      break
    fi
    ours+=$'--round--\n'"$out"$'\n'
    if [ -f "$here/$name.py" ]; then
      if ! theirs_out=$(python3 "$here/$name.py"); then
        echo "$name: the python3 peer failed"
        status=1
      fi
      peer+="$theirs_out"$'\n'
    fi
  done
  if [ "$failed" = 1 ]; then
    status=1
    continue
  fi
  ours=$(best_of <<<"$ours")
  peer=$(best_of <<<"$peer")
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
# Whole scripts through the driver against their python3 peers.
if [ -x "$dir/../bin/vx" ] && [ -d "$here/scripts" ]; then
  echo "== scripts"
  bash "$here/scripts.sh" "$dir/../bin" || status=1
fi
# The preprocessor driver's throughput runs on the programs themselves.
if [ -x "$dir/../bin/vx" ] && [ -f "$here/vx_preprocess.sh" ]; then
  echo "== vx_preprocess"
  bash "$here/vx_preprocess.sh" "$dir/../bin" | sed 's/^/  /' || status=1
fi
# The class syntax: preprocessing a file of class declarations, and sends to
# a syntax-declared object against a TClass-built one.
if [ -x "$dir/../bin/vx" ] && [ -f "$here/classes_syntax.sh" ]; then
  echo "== classes_syntax"
  bash "$here/classes_syntax.sh" "$dir/../bin" | sed 's/^/  /' || status=1
fi
exit $status
