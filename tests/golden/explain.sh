#!/usr/bin/env bash
# Golden cases of vx --explain. Each directory under explain/ holds the input
# files of one case, an `args` file (the command line after `vx`, one
# argument per line) and an `expect/` directory whose `stdout`, `stderr` and
# `status` are compared with what vx printed and returned. A case whose
# arguments ask for json must print one valid JSON object per line.
# VX_GOLDEN_UPDATE=1 writes a missing expect/ directory.
set -u
bin=$(cd "${1:?usage: explain.sh BIN_DIR}" && pwd)
here=$(cd "$(dirname "$0")" && pwd)
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
pass=0; fail=0
for case in "$here"/explain/*/; do
  name=$(basename "$case")
  dir="$work/$name"
  mkdir -p "$dir"
  (cd "$case" && tar --exclude=./expect --exclude=./args -cf - .) | (cd "$dir" && tar -xf -)
  mapfile -t args < "$case/args"
  (cd "$dir" && timeout 60 "$bin/vx" "${args[@]}" >"$work/$name.stdout" 2>"$work/$name.stderr" </dev/null
   echo $? >"$work/$name.status")
  if [ ! -d "$case/expect" ] && [ "${VX_GOLDEN_UPDATE:-}" = 1 ]; then
    mkdir -p "$case/expect"
    for f in stdout stderr status; do cp "$work/$name.$f" "$case/expect/$f"; done
  fi
  ok=1
  for f in stdout stderr status; do
    if ! cmp -s "$case/expect/$f" "$work/$name.$f"; then
      ok=0
      echo "FAIL: $name: $f differs"
      diff <(cat -A "$case/expect/$f" 2>/dev/null) <(cat -A "$work/$name.$f") | head -20
    fi
  done
  if printf '%s\n' "${args[@]}" | grep -q json; then
    if ! /usr/bin/python3 -c '
import json, sys
lines = open(sys.argv[1], encoding="utf-8").read().splitlines()
assert lines, "no output"
for n, line in enumerate(lines, 1):
    obj = json.loads(line)
    assert isinstance(obj, dict) and "line" in obj and "steps" in obj and "output" in obj, "line %d: not an explain object" % n
' "$work/$name.stdout"; then
      ok=0
      echo "FAIL: $name: the output is not one JSON object per line"
    fi
  fi
  if [ $ok -eq 1 ]; then pass=$((pass + 1)); else fail=$((fail + 1)); fi
done
echo "explain: $pass passed, $fail failed"
[ "$fail" -eq 0 ]
