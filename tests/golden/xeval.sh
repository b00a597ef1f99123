#!/usr/bin/env bash
# Runs xeval on every input under tests/golden/xeval and compares what it
# prints with the expected .out file beside it.
set -u
bindir=$(cd "${1:?usage: xeval.sh BINDIR}" && pwd)
here=$(cd "$(dirname "$0")" && pwd)
xeval="$bindir/xeval"
[ -x "$xeval" ] || { echo "xeval.sh: $xeval not found"; exit 1; }
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
passed=0; failed=0
for input in "$here"/xeval/*.txt; do
  name=$(basename "$input" .txt)
  (cd "$work" && "$xeval" "$input" >"$work/$name.actual" 2>&1)
  if diff -u "$here/xeval/$name.out" "$work/$name.actual" >"$work/$name.diff"; then
    passed=$((passed + 1))
  else
    failed=$((failed + 1))
    echo "FAIL $name"
    head -40 "$work/$name.diff"
  fi
done
echo "$passed passed, $failed failed"
[ "$failed" -eq 0 ]
