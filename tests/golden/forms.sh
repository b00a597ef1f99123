#!/usr/bin/env bash
# Data-entry forms, menus and the dot prompt as a user meets them: through a
# pipe (one line per GET, a number or letter per menu), on the capture
# screen, and typed on a real terminal (tmux).
set -u
bin=$(cd "$1" && pwd)
here=$(cd "$(dirname "$0")" && pwd)
work=$(mktemp -d)
TMUX_LIB_NAME=forms
. "$here/lib/tmux.sh"
cp "$here"/forms/*.prg "$work/"
pass=0; fail=0

# name  script  input (printf format)  extra switches
pipe() {
  local name=$1 script=$2 input=$3; shift 3
  (cd "$work" && printf "$input" | timeout 30 "$bin/vx" "$script" "$@" >"$name.got" 2>&1)
  if cmp -s "$here/forms/$name.out" "$work/$name.got"; then ok; else
    fail=$((fail + 1)); echo "FAIL: $name"; diff "$here/forms/$name.out" "$work/$name.got" | head -20
  fi
}
pipe form form.prg 'ada lovelace\n36\n121015\ny\n' -R
pipe form_retry form.prg '\n\nada\n200\n36\n' -R   # VALID and RANGE refuse a line: the next one is read
pipe pick pick.prg 's\nc\n2\n' -R
pipe browse_pipe browse.prg '\030\030\030\030\030\030\004\033' -R   # Down past the end, Right, Esc
pipe form_capture form.prg 'bob\r\005\006\010\010x\r42\r010124\027' -R --gt=capture
pipe dot_pipe "" '? 1+1\nx := 5\nIF x > 3\n? "big"\nELSE\n? "small"\nENDIF\nDO CASE\nCASE x == 5\n? "five"\nCASE x > 1\n? "not this"\nENDCASE\n? nosuch(1)\nEND\n? "end"\n'
# The end of the input ends the prompt with status 0; QUIT with its errorlevel.
(cd "$work" && printf '? 1\n' | timeout 10 "$bin/vx" >/dev/null 2>&1); st=$?
if [ $st = 0 ]; then ok; else bad "dot prompt: end of input gives status $st"; fi
(cd "$work" && printf 'ErrorLevel(3)\nQUIT\n? "not reached"\n' | timeout 10 "$bin/vx" >quit.got 2>&1); st=$?
if [ $st = 3 ] && ! grep -q "not reached" "$work/quit.got"; then ok; else bad "dot prompt: QUIT gives status $st"; fi
(cd "$work" && timeout 10 "$bin/vx" --help | grep -q "usage: vx"); st=$?
if [ $st = 0 ]; then ok; else bad "vx --help"; fi

if ! command -v tmux >/dev/null; then
  echo "forms: tmux is not installed (scripts/deps.sh installs it)"
  exit 1
fi

esc=$'\033'
# A form typed on the terminal: two GETs edited, Up back to the first.
# The whole form shows before the first key.
start form.prg
if waitfor "Age       0" && waitfor "Member  N"; then ok; else bad "form: first screen"; fi
keys -l "ada"
keys Enter
if waitfor "Name    ADA"; then ok; else bad "form: @! upper case as typed"; fi
keys -l "36"
keys Enter Up Up
keys End BSpace BSpace
keys -l "ax"
keys C-w
if waitfor "Saved: AAX, 36,   /  /" && waitfor "EXIT=0"; then ok; else bad "form: Up, End, Backspace, Ctrl+W"; fi

# A menu that wraps, a pick list, an alert with its buttons.
start pick.prg
if waitfor "Quit" && waitfor "Open a file"; then ok; else bad "pick: menu and its message"; fi
keys Up
if waitfor "Leave"; then ok; else bad "pick: Up wraps to the last prompt"; fi
keys Enter
if waitfor "Menu: 3" && waitfor "Cherry"; then ok; else bad "pick: menu chose"; fi
keys Down Down Enter
if waitfor "AChoice: 3" && waitfor "It cannot be undone"; then ok; else bad "pick: achoice chose"; fi
keys Right Enter
if waitfor "Alert: 2"; then ok; else bad "pick: alert buttons"; fi
keys n
if waitfor "Again: 2" && waitfor "EXIT=0"; then ok; else bad "pick: alert by first letter"; fi

# A browse: the current cell lit, Down scrolls the rows, Esc ends it.
start browse.prg
if waitfor "Fruit" && waitfor "Cherry" && waitfor -e "${esc}\[30m${esc}\[47mApple"; then ok; else bad "browse: first screen"; fi
keys Down Down Down
if waitfor "At Date" && waitfor -e "${esc}\[30m${esc}\[47mDate" && ! tm capture-pane -p -t s | grep -q "Apple"; then ok; else bad "browse: Down scrolls"; fi
keys Right Escape
if waitfor "Row 4 col 2" && waitfor "EXIT=0"; then ok; else bad "browse: Right and Esc"; fi

# The dot prompt.
startvx ""
if waitfor "^VX:" && waitfor "^\.$"; then ok; else bad "dot: status line and prompt"; fi
keys -l "? 1+1"
keys Enter
if waitfor "^ *2$" && waitfor "VX: QOut( 1+1 )"; then ok; else bad "dot: ? 1+1"; fi
for line in "x := 7" "IF x > 5" '? "big"' "ENDIF"; do
  keys -l "$line"
  keys Enter
done
if waitfor "^big$" && waitfor "VX: __SetEnd()"; then ok; else bad "dot: IF over three lines"; fi
keys -l "? nosuch(1)"
keys Enter
if waitfor "Sorry, could not execute: Undefined function"; then ok; else bad "dot: a failing line"; fi
keys Space
if waitgone "Sorry, could not"; then ok; else bad "dot: the message closes"; fi
keys -l '? "next"'
keys Enter
if waitfor "^next$"; then ok; else bad "dot: the prompt goes on after the error"; fi
keys -l "QUIT"
keys Enter
if waitfor "EXIT=0"; then ok; else bad "dot: QUIT ends the prompt"; fi

echo "forms: $pass passed, $fail failed"
[ "$fail" -eq 0 ]
