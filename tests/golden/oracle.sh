#!/usr/bin/env bash
# Every reference script must print its expected output byte for byte when
# run with `vx <file> -R`, and show no message.
set -u
bin=$(cd "$1" && pwd)
shared=${VX_SHARED_DIR:-$(dirname "$0")/../../../shared}
oracle="$shared/oracle"
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
pass=0; fail=0
for prg in "$oracle"/*.prg; do
  name=$(basename "$prg" .prg)
  dir="$work/$name"; mkdir -p "$dir"
  cp "$prg" "$dir/"
  ( cd "$dir" && timeout 60 "$bin/vx" "$name.prg" -R >stdout 2>stderr </dev/null )
  if cmp -s "$dir/stdout" "$oracle/$name.out" && [ ! -s "$dir/stderr" ]; then
    pass=$((pass + 1))
  else
    fail=$((fail + 1))
    echo "FAIL: $name"
    diff <(cat "$oracle/$name.out") "$dir/stdout" | head -20
    head -5 "$dir/stderr"
  fi
done
echo "oracle: $pass passed, $fail failed"
[ "$fail" -eq 0 ]
