#!/usr/bin/env bash
# Golden scripts of REPORT FORM and LABEL FORM (tests/golden/reports): the
# .frm and .lbl files each script uses are written by mkform.py from the
# descriptions beside it (NAME.frm.txt, NAME.lbl.txt); what the script prints
# must equal its .out file.
set -u
bin=$(cd "$1" && pwd)
here=$(cd "$(dirname "$0")" && pwd)
. "$here/lib/expect.sh"
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
pass=0; fail=0
for prg in "$here"/reports/*.prg; do
  name=$(basename "$prg" .prg)
  dir="$work/$name"; mkdir -p "$dir"
  cp "$prg" "$dir/"
  for desc in "$here"/reports/*.frm.txt "$here"/reports/*.lbl.txt; do
    [ -e "$desc" ] || continue
    /usr/bin/python3 "$here/reports/mkform.py" "$desc" "$dir/$(basename "$desc" .txt)" || exit 1
  done
  (cd "$dir" && timeout 120 "$bin/vx" "$name.prg" -R >"$dir/out" 2>&1 </dev/null)
  ok=1
  expect_same "$name" "$here/reports/$name.out" "$dir/out" 40
  tally
done
echo "reports: $pass passed, $fail failed"
[ $fail -eq 0 ]
