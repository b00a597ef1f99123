#!/usr/bin/env bash
# Golden scripts of the class system (tests/golden/classes): each NAME.prg is
# run with `vx NAME.prg -R` in a scratch directory; what it prints must equal
# NAME.out, and its messages (stderr) NAME.err (none when that is absent).
set -u
bin=$(cd "$1" && pwd)
here=$(cd "$(dirname "$0")" && pwd)
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
pass=0; fail=0
for prg in "$here"/classes/*.prg; do
  name=$(basename "$prg" .prg)
  dir="$work/$name"
  mkdir -p "$dir"
  cp "$prg" "$dir/"
  (cd "$dir" && timeout 60 "$bin/vx" "$name.prg" -R >"$work/$name.stdout" 2>"$work/$name.stderr" </dev/null)
  ok=1
  expectErr="$here/classes/$name.err"
  [ -f "$expectErr" ] || expectErr=/dev/null
  for pair in "$here/classes/$name.out:$work/$name.stdout" "$expectErr:$work/$name.stderr"; do
    want=${pair%%:*}; got=${pair#*:}
    if ! cmp -s "$want" "$got"; then
      ok=0
      echo "FAIL: $name: $(basename "$got") differs"
      diff <(cat -A "$want") <(cat -A "$got") | head -20
    fi
  done
  if [ $ok -eq 1 ]; then pass=$((pass + 1)); else fail=$((fail + 1)); fi
done
echo "classes: $pass passed, $fail failed"
[ $fail -eq 0 ]
