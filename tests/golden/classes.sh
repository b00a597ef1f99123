#!/usr/bin/env bash
# Golden scripts of the class system (tests/golden/classes): each NAME.prg is
# run with `vx NAME.prg -R` in a scratch directory; what it prints must equal
# NAME.out. Its messages (stderr) must be as many as the lines of NAME.err
# (none when that is absent), line i holding line i of NAME.err as a part:
# the error, not the interpreter's wording around it.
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
  if ! cmp -s "$here/classes/$name.out" "$work/$name.stdout"; then
    ok=0
    echo "FAIL: $name: stdout differs"
    diff <(cat -A "$here/classes/$name.out") <(cat -A "$work/$name.stdout") | head -20
  fi
  expectErr="$here/classes/$name.err"
  [ -f "$expectErr" ] || expectErr=/dev/null
  mapfile -t want <"$expectErr"
  mapfile -t got <"$work/$name.stderr"
  if [ ${#want[@]} -ne ${#got[@]} ]; then
    ok=0
    echo "FAIL: $name: ${#got[@]} messages, expected ${#want[@]}"
    cat "$work/$name.stderr" | head -20
  else
    for i in "${!want[@]}"; do
      if [[ "${got[$i]}" != *"${want[$i]}"* ]]; then
        ok=0
        echo "FAIL: $name: message $((i + 1)): ${got[$i]}"
        echo "      expected a part: ${want[$i]}"
      fi
    done
  fi
  if [ $ok -eq 1 ]; then pass=$((pass + 1)); else fail=$((fail + 1)); fi
done
echo "classes: $pass passed, $fail failed"
[ $fail -eq 0 ]
