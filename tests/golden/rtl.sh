#!/usr/bin/env bash
# Golden tables of the function library (tests/golden/rtl): each script runs
# through `vx -R` in a directory of its own, without -I or INCLUDE, and
# prints a count per group of cases and a line per failed case; the output
# must equal <script>.out. Then the search order of the standard headers:
# the user's folders first, the headers found beside a relocated vx and
# beside the component's library.
set -u
bin=$(cd "$1" && pwd)
here=$(cd "$(dirname "$0")" && pwd)/rtl
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
pass=0; fail=0
export VX_MACHINE=$(uname -m)
unset INCLUDE

for prg in "$here"/*.prg; do
  name=$(basename "$prg" .prg)
  dir="$work/$name"
  mkdir -p "$dir/subdir"
  cp "$prg" "$here/check.ch" "$dir/"
  (cd "$dir" && timeout 60 "$bin/vx" "$name.prg" -R >"$work/$name.stdout" 2>"$work/$name.stderr" </dev/null)
  status=$?
  if [ $status -eq 0 ] && cmp -s "$here/$name.out" "$work/$name.stdout" && [ ! -s "$work/$name.stderr" ]; then
    pass=$((pass + 1))
  else
    fail=$((fail + 1))
    echo "FAIL: $name (status $status)"
    diff "$here/$name.out" "$work/$name.stdout" | head -20
    head -5 "$work/$name.stderr"
  fi
done

# expect <name> <wanted stdout> <dir> <vx> [args...]
expect() {
  local name=$1 want=$2 dir=$3 vx=$4
  shift 4
  local got
  got=$(cd "$dir" && timeout 60 "$vx" "$@" 2>&1 </dev/null)
  if [ "$got" = "$want" ]; then pass=$((pass + 1)); else fail=$((fail + 1)); echo "FAIL: $name: [$got]"; fi
}

order="$work/order"
mkdir -p "$order/mine"
printf '#include "inkey.ch"\n? K_ESC, K_ENTER\n' >"$order/keys.prg"
expect "standard header" $'\n        27         13' "$order" "$bin/vx" keys.prg -R
printf '#define K_ESC 99\n#define K_ENTER 98\n' >"$order/mine/inkey.ch"
expect "-I before the standard headers" $'\n        99         98' "$order" "$bin/vx" keys.prg -R -Imine/
expect "INCLUDE before the standard headers" $'\n        99         98' "$order" env INCLUDE=mine/ "$bin/vx" keys.prg -R
cp "$order/mine/inkey.ch" "$order/inkey.ch"
expect "a header beside the program first" $'\n        99         98' "$order" "$bin/vx" keys.prg -R
rm "$order/inkey.ch"

# A copy of vx in another prefix finds the headers in its own share/vx/include.
prefix="$work/prefix"
mkdir -p "$prefix/bin" "$prefix/share/vx/include"
cp "$bin/vx" "$prefix/bin/vx"
printf '#define K_ESC 77\n#define K_ENTER 13\n' >"$prefix/share/vx/include/inkey.ch"
expect "relocated vx" $'\n        77         13' "$order" "$prefix/bin/vx" keys.prg -R

# The component finds them beside its own library, wherever its host runs.
if [ -x "$bin/host-c" ] && [ -x "$bin/tarrow-regsvr" ] && [ -f "$bin/../lib/libtarrow.so" ]; then
  export TARROW_REGISTRY="$work/registry"
  "$bin/tarrow-regsvr" "$(cd "$bin/../lib" && pwd)/libtarrow.so" >/dev/null
  got=$(cd "$order" && timeout 60 "$bin/host-c" keys.prg 2>&1 </dev/null | head -2)
  if [ "$got" = $'
        27         13' ]; then pass=$((pass + 1)); else fail=$((fail + 1)); echo "FAIL: component: [$got]"; fi
fi

echo "rtl: $pass passed, $fail failed"
[ "$fail" -eq 0 ]
