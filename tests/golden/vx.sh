#!/usr/bin/env bash
# Golden cases for the vx driver. Each directory under vx/ holds the input
# files of one case, an `args` file (the command line after `vx`, one
# argument per line), an optional `env` file (NAME=VALUE lines) and an
# `expect/` directory: `stdout`, `stderr` and `status` are compared with what
# vx printed and returned; every other file in expect/ with the file of the
# same name that the run left behind (Trace.Log, *.vx$, *.cch, ...).
set -u
bin=$(cd "$1" && pwd)
here=$(cd "$(dirname "$0")" && pwd)
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
pass=0; fail=0
for case in "$here"/vx/*/; do
  name=$(basename "$case")
  dir="$work/$name"
  mkdir -p "$dir"
  (cd "$case" && tar --exclude=./expect --exclude=./args --exclude=./env -cf - .) | (cd "$dir" && tar -xf -)
  mapfile -t args < "$case/args"
  envs=()
  [ -f "$case/env" ] && mapfile -t envs < "$case/env"
  # Trace.Log is created (emptied) by the engine when it loads.
  ( cd "$dir" && env "${envs[@]}" timeout 60 "$bin/vx" "${args[@]}" >"$work/$name.stdout" 2>"$work/$name.stderr" </dev/null
    echo $? >"$work/$name.status" )
  ok=1
  if [ ! -f "$case/expect/status" ]; then ok=0; echo "FAIL: $name: no expect/status"; fi
  for f in "$case"/expect/*; do
    base=$(basename "$f")
    case $base in
      stdout|stderr|status) got="$work/$name.$base" ;;
      *) got="$dir/$base" ;;
    esac
    if ! cmp -s "$f" "$got"; then
      ok=0
      echo "FAIL: $name: $base differs"
      diff <(cat -A "$f") <(cat -A "$got" 2>/dev/null) | head -20
    fi
  done
  if [ $ok -eq 1 ]; then pass=$((pass + 1)); else fail=$((fail + 1)); fi
done
# Generated inputs too large to keep: a 100 MB line, and a line nested
# 100,000 parentheses deep that cannot compile.
big="$work/big"; mkdir -p "$big"
python3 - "$big" <<'PY'
import sys
d = sys.argv[1]
open(d + "/long.prg", "w").write('x := "' + "a" * 100_000_000 + '"\n')
open(d + "/deep.prg", "w").write("x := " + "(" * 100000 + "1" + ")" * 100000 + '\n? "after"\n')
PY
if (cd "$big" && timeout 120 "$bin/vx" long.prg -U -P >/dev/null 2>&1) && [ "$(stat -c %s "$big/long.vx\$")" = 100000007 ]; then
  pass=$((pass + 1))
else
  fail=$((fail + 1)); echo "FAIL: 100 MB line"
fi
out=$(cd "$big" && timeout 120 "$bin/vx" deep.prg -R 2>/dev/null)
if [ "$out" = $'\nafter' ]; then pass=$((pass + 1)); else fail=$((fail + 1)); echo "FAIL: deep nesting: $out"; fi

echo "vx: $pass passed, $fail failed"
[ "$fail" -eq 0 ]
