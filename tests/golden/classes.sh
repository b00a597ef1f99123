#!/usr/bin/env bash
# Golden scripts of the class system (tests/golden/classes): each NAME.prg is
# run with `vx NAME.prg -R` in a scratch directory; what it prints must equal
# NAME.out. Its messages (stderr) must be as many as the lines of NAME.err
# (none when that is absent), line i holding line i of NAME.err as a part:
# the error, not the interpreter's wording around it.
# Each script also runs through a TInterpreter, fed the same text through the
# engine component (host-c, registered in a scratch registry): it must print
# the same, save that a text carries no file name, so "#error" lines name no
# source line, and show the same messages.
set -u
bin=$(cd "$1" && pwd)
here=$(cd "$(dirname "$0")" && pwd)
. "$here/lib/expect.sh"
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
pass=0; fail=0
export TARROW_REGISTRY=$work/registry
host=""
if [ -x "$bin/host-c" ] && "$bin/tarrow-regsvr" "$bin/../lib/libtarrow.so" >/dev/null 2>&1; then
  host="$bin/host-c"
else
  echo "classes: no component host, the TInterpreter runs are skipped"
fi
for prg in "$here"/classes/*.prg; do
  name=$(basename "$prg" .prg)
  dir="$work/$name"
  mkdir -p "$dir"
  cp "$prg" "$dir/"
  (cd "$dir" && timeout 60 "$bin/vx" "$name.prg" -R >"$work/$name.stdout" 2>"$work/$name.stderr" </dev/null)
  ok=1
  expect_same "$name" "$here/classes/$name.out" "$work/$name.stdout" 20
  expect_messages "$name" "$here/classes/$name.err" "$work/$name.stderr"
  if [ -n "$host" ]; then
    (cd "$dir" && timeout 60 "$host" "$name.prg" >"$work/$name.host" 2>"$work/$name.hosterr" </dev/null)
    # What the script printed: the text before host-c's preprocessed part.
    /usr/bin/python3 -c 'import sys; t = open(sys.argv[1], "rb").read(); i = t.rfind(b"\n--- preprocessed ---\n"); sys.stdout.buffer.write(t[:i] if i >= 0 else b"<no output>")' "$work/$name.host" >"$work/$name.hostout"
    sed -E 's/^(#error .*) \[[^]]*\]$/\1 /' "$here/classes/$name.out" >"$work/$name.textout"
    expect_same "$name (TInterpreter)" "$work/$name.textout" "$work/$name.hostout" 20
    expect_messages "$name (TInterpreter)" "$here/classes/$name.err" "$work/$name.hosterr"
  fi
  tally
done
echo "classes: $pass passed, $fail failed"
[ $fail -eq 0 ]
