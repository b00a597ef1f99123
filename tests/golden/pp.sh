#!/bin/bash
# Golden preprocessing corpus (tests/golden/pp/*.prg with the expected .out
# beside each).
#
# 1. The GoldenCorpus group of the rule-set test program runs every file
#    through VX_PREPROTEXT (standard rules; run_* files also the run-time
#    statement rules) and compares each line's text, messages and console
#    output with the .out file.
# 2. The vx driver preprocesses every std_* file with "-P" (standard rules)
#    and its .vx$ output must hold, line by line, the texts of the .out file.
set -u
bin_dir=$(cd "${1:?usage: pp.sh BIN_DIR}" && pwd)
corpus=$(cd "$(dirname "$0")/pp" && pwd)
status=0

runner="$bin_dir/../tests/test_rulesets"
if [ ! -x "$runner" ]; then
  echo "pp.sh: $runner not found (build the test_rulesets target)" >&2
  exit 1
fi
out=$(cd "$bin_dir/../tests" && "$runner" --gtest_filter='GoldenCorpus.*' --gtest_brief=1 2>&1) || status=1
echo "$out"
if echo "$out" | grep -q "Skipped"; then
  echo "pp.sh: the preprocessor is not linked into the runner" >&2
  status=1
fi

vx="$bin_dir/vx"
if [ ! -x "$vx" ]; then
  echo "pp.sh: $vx not found" >&2
  exit 1
fi
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
checked=0
failed=0
for prg in "$corpus"/std_*.prg; do
  name=$(basename "$prg" .prg)
  cp "$prg" "$work/"
  (cd "$work" && timeout 60 "$vx" "$name.prg" -P </dev/null >/dev/null 2>&1)
  expected="$work/$name.expected"
  # "= text|" lines of the .out file, without the markers.
  sed -n 's/^= \(.*\)|$/\1/p' "$corpus/$name.out" > "$expected"
  actual="$work/$name.vx\$"
  # The file's last line has no line end of its own.
  [ -s "$actual" ] && [ -n "$(tail -c1 "$actual")" ] && echo >> "$actual"
  if ! diff -u "$expected" "$actual" > "$work/$name.diff" 2>&1; then
    echo "pp.sh: vx -P output of $name.prg differs from $name.out:"
    head -20 "$work/$name.diff"
    failed=$((failed + 1))
    status=1
  fi
  checked=$((checked + 1))
done
echo "vx -P: $((checked - failed)) passed, $failed failed"

# 3. Each pp/vx/<name>.prg through vx alone, with the switches its first
#    line names ("* switches: -R"; default -P): <name>.expected holds the
#    console output as "> text|" lines, every line of the .vx$ file as
#    "= text|" and then every message the run showed as "! text"
#    (VX_GOLDEN_UPDATE=1 writes a missing one).
checked=0
failed=0
for prg in "$corpus"/vx/*.prg; do
  [ -f "$prg" ] || continue
  name=$(basename "$prg" .prg)
  case_dir="$work/vx_$name"
  mkdir -p "$case_dir"
  cp "$prg" "$case_dir/"
  read -r -a switches < <(sed -n '1s/^\* switches: //p' "$prg")
  [ ${#switches[@]} -eq 0 ] && switches=(-P)
  (cd "$case_dir" && timeout 60 "$vx" "$name.prg" "${switches[@]}" </dev/null >"$name.console" 2>"$name.err")
  actual="$case_dir/$name.actual"
  {
    [ -s "$case_dir/$name.console" ] && { cat "$case_dir/$name.console"; [ -n "$(tail -c1 "$case_dir/$name.console")" ] && echo; } | sed 's/^/> /; s/$/|/'
    [ -f "$case_dir/$name.vx\$" ] && { cat "$case_dir/$name.vx\$"; [ -n "$(tail -c1 "$case_dir/$name.vx\$")" ] && echo; } | sed 's/^/= /; s/$/|/'
    sed -n 's/^VX for Windows: /! /p' "$case_dir/$name.err"
  } > "$actual"
  expected="$corpus/vx/$name.expected"
  if [ ! -f "$expected" ] && [ "${VX_GOLDEN_UPDATE:-}" = 1 ]; then
    cp "$actual" "$expected"
  fi
  if ! diff -u "$expected" "$actual" > "$case_dir/diff" 2>&1; then
    echo "pp.sh: vx -P of vx/$name.prg differs from vx/$name.expected:"
    head -30 "$case_dir/diff"
    failed=$((failed + 1))
    status=1
  fi
  checked=$((checked + 1))
done
echo "vx -P (output and messages): $((checked - failed)) passed, $failed failed"
exit $status
