#!/usr/bin/env bash
# Golden scripts of the language (tests/golden/lang): each NAME.prg that has
# a NAME.out is run with `vx NAME.prg -R` in a scratch directory holding
# every file of lang/. What it prints must equal NAME.out; its messages
# (stderr) must be as many as the lines of NAME.err (none when that is
# absent), line i holding line i of NAME.err as a part; its exit status must
# be NAME.status (0 when that is absent). The scripts of lang/interp.list
# also run through a TInterpreter fed the same text (the interpreter's test
# program in its golden mode), with the same expectations.
set -u
bin=$(cd "$1" && pwd)
here=$(cd "$(dirname "$0")" && pwd)
. "$here/lib/expect.sh"
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
pass=0; fail=0
for prg in "$here"/lang/*.prg; do
  name=$(basename "$prg" .prg)
  [ -f "$here/lang/$name.out" ] || continue
  dir="$work/$name"
  mkdir -p "$dir"
  cp "$here"/lang/* "$dir/"
  (cd "$dir" && timeout 120 "$bin/vx" "$name.prg" -R >"$work/$name.stdout" 2>"$work/$name.stderr" </dev/null
   echo $? >"$work/$name.code")
  ok=1
  expect_same "$name" "$here/lang/$name.out" "$work/$name.stdout" 20
  expect_messages "$name" "$here/lang/$name.err" "$work/$name.stderr"
  status=0
  [ -f "$here/lang/$name.status" ] && status=$(cat "$here/lang/$name.status")
  if [ "$(cat "$work/$name.code")" != "$status" ]; then
    ok=0
    echo "FAIL: $name: exit status $(cat "$work/$name.code"), expected $status"
  fi
  tally
done
echo "lang (vx): $pass passed, $fail failed"
runner="$bin/../tests/test_interp"
if [ ! -x "$runner" ]; then
  echo "lang: $runner not built"
  exit 1
fi
VX_GOLDEN_INTERP=1 "$runner" --gtest_filter='GoldenLang.*' --gtest_brief=1 || fail=$((fail + 1))
[ "$fail" -eq 0 ]
