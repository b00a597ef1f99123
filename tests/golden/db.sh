#!/usr/bin/env bash
# Golden scripts of the database layer (tests/golden/db): each script runs
# through vx in a fresh directory; what it prints (stdout and stderr) must
# equal its .out file. A script whose first line is "// skip: reason" is
# reported and not run.
set -u
bin=$(cd "$1" && pwd)
here=$(cd "$(dirname "$0")" && pwd)
. "$here/lib/expect.sh"
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
pass=0; fail=0
for prg in "$here"/db/*.prg; do
  name=$(basename "$prg" .prg)
  if head -1 "$prg" | grep -q '^// skip:'; then
    echo "SKIP: $name ($(head -1 "$prg" | sed 's#^// skip: ##'))"
    continue
  fi
  dir="$work/$name"; mkdir -p "$dir"
  cp "$prg" "$dir/"
  (cd "$dir" && timeout 120 "$bin/vx" "$name.prg" -R >"$dir/out" 2>&1 </dev/null)
  ok=1
  expect_same "$name" "$here/db/$name.out" "$dir/out" 30
  tally
done
echo "db: $pass passed, $fail failed"
[ $fail -eq 0 ]
