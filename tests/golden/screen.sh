#!/usr/bin/env bash
# Full-screen scripts on a real terminal: vx runs inside tmux (a private
# server), keys go in with send-keys and the screen comes back with
# capture-pane, text and colours. Every wait polls the pane until what it
# expects appears, with a time limit.
set -u
bin=$(cd "$1" && pwd)
here=$(cd "$(dirname "$0")" && pwd)
if ! command -v tmux >/dev/null; then
  echo "screen: tmux is not installed (scripts/deps.sh installs it)"
  exit 1
fi
work=$(mktemp -d)
TMUX_LIB_NAME=screen
. "$here/lib/tmux.sh"
cp "$here"/screen/*.prg "$work/"
pass=0; fail=0
# Without tmux: the console commands on the capture driver (its final
# screen), and a script driven by a pipe on the stream.
(cd "$work" && timeout 60 "$bin/vx" commands.prg -R --gt=capture >commands.got 2>&1 </dev/null)
if cmp -s "$here/screen/commands.out" "$work/commands.got" && cmp -s "$here/screen/commands.prn.out" "$work/commands.prn"; then
  pass=$((pass + 1))
else
  fail=$((fail + 1)); echo "FAIL: commands on the capture screen"; diff "$here/screen/commands.out" "$work/commands.got" | head -20
fi
(cd "$work" && printf 'ab\nBob\n2024\nq' | timeout 60 "$bin/vx" ask.prg -R >ask.got 2>&1)
if cmp -s "$here/screen/ask.out" "$work/ask.got"; then
  pass=$((pass + 1))
else
  fail=$((fail + 1)); echo "FAIL: keys from a pipe"; diff "$here/screen/ask.out" "$work/ask.got" | head -20
fi
# A menu: colours, the box, arrows, a help window saved and restored.
start menu.prg
if waitfor "Open" && waitfor "1.234,50"; then ok; else bad "menu: first screen"; fi
esc=$'\033'
# W/N is painted as white on black; the frame in W+/B; the highlight N/W.
if waitfor -e "${esc}\[37m${esc}\[40m"; then ok; else bad "menu: W/N as white on black"; fi
if [ $utf8 = 1 ]; then
  if waitfor -e "${esc}\[97m${esc}\[44m╔═"; then ok; else bad "menu: W+/B double frame"; fi
  if waitfor "Ctl:☺•"; then ok; else bad "menu: control codes as PC glyphs"; fi
fi
if waitfor -e "${esc}\[30m${esc}\[47mOpen"; then ok; else bad "menu: highlight on the first item"; fi
keys Down
if waitfor -e "${esc}\[30m${esc}\[47mSave"; then ok; else bad "menu: Down moves the highlight"; fi
keys Down Down Up
if waitfor -e "${esc}\[30m${esc}\[47mQuit"; then ok; else bad "menu: Down Down Up"; fi
keys Up
if waitfor -e "${esc}\[30m${esc}\[47mSave"; then ok; else bad "menu: Up"; fi
keys F1
if waitfor "Help: arrows move"; then ok; else bad "menu: F1 shows help"; fi
keys x
if waitgone "Help:" && waitfor "Open"; then ok; else bad "menu: screen restored after help"; fi
keys Enter
if waitfor "Chose Save" && waitfor "Press any key"; then ok; else bad "menu: Enter chooses"; fi
keys q
if waitfor "EXIT=0"; then ok; else bad "menu: exit status"; fi
if [ "$(pane '#{alternate_on}')" = 0 ] && [ "$(pane '#{cursor_flag}')" = 1 ]; then ok; else bad "menu: terminal restored"; fi
# The final screen stays readable after the program.
if tm capture-pane -p -t s | grep -q "Chose Save"; then ok; else bad "menu: final screen"; fi

# Keys decoded to the language's codes: cursor keys, function keys with
# their modifiers, Ctrl and Alt letters, Esc.
start keys.prg
if waitfor "ready"; then ok; else bad "keys: start"; fi
# The cursor is shown where the output left it.
if [ "$(pane '#{cursor_flag} #{cursor_y} #{cursor_x}')" = "1 0 5" ]; then ok; else bad "keys: cursor after the SAY"; fi
for pair in Up:5 Down:24 Left:19 Right:4 Home:1 End:6 PPage:18 NPage:3 IC:22 DC:7 BSpace:8 Tab:9 BTab:271 \
  Enter:13 Escape:27 F1:28 F2:-1 F10:-9 F11:-40 F12:-41 S-F1:-10 C-F2:-21 M-F3:-32 S-F12:-43 \
  C-Left:26 C-Right:2 C-Home:29 C-End:23 C-Up:397 M-Down:416 C-PPage:31 M-End:415 \
  C-a:1 C-w:23 M-a:286 M-x:301 M-1:376 a:97 Z:90; do
  key=${pair%:*} code=${pair##*:}
  keys "$key"
  if waitfor "key $code\."; then ok; else bad "keys: $key gives $code"; fi
done
keys q
if waitfor "EXIT=0"; then ok; else bad "keys: q ends"; fi

# Mouse events as the terminal reports them (xterm's encoding: button + 32,
# column + 33, row + 33).
start mouse.prg
if waitfor "mouse present"; then ok; else bad "mouse: present"; fi
keys -l $'\e[M &$'
if waitfor "ev 1002 at 3,5 left down"; then ok; else bad "mouse: left button down"; fi
keys -l $'\e[M#)%'
if waitfor "ev 1003 at 4,8 left up"; then ok; else bad "mouse: button up"; fi
keys -l $'\e[M"!!'
if waitfor "ev 1004 at 0,0"; then ok; else bad "mouse: right button"; fi
keys q
if waitfor "EXIT=0"; then ok; else bad "mouse: q ends"; fi

# The screen follows the window size.
start resize.prg
if waitfor "size 24x79"; then ok; else bad "resize: 25x80"; fi
tm resize-window -t s -x 100 -y 30
if waitfor "size 29x99"; then ok; else bad "resize: 30x100"; fi
tm resize-window -t s -x 60 -y 20
if waitfor "size 19x59"; then ok; else bad "resize: 20x60"; fi
keys Escape
if waitfor "EXIT=0"; then ok; else bad "resize: Esc ends it"; fi

# Ctrl+C ends a running script and gives the terminal back.
start loop.prg
if waitfor "working"; then ok; else bad "loop: running"; fi
if [ "$(pane '#{alternate_on}')" = 1 ] && [ "$(pane '#{cursor_flag}')" = 0 ]; then ok; else bad "loop: full screen, no cursor"; fi
keys C-c
if waitfor "EXIT=130"; then ok; else bad "loop: Ctrl+C"; fi
if [ "$(pane '#{alternate_on}')" = 0 ] && [ "$(pane '#{cursor_flag}')" = 1 ]; then ok; else bad "loop: terminal restored after Ctrl+C"; fi

# SIGTERM and a crash (SIGSEGV) give the terminal back too.
for sig in TERM:143 SEGV:139; do
  start loop.prg
  if waitfor "working"; then ok; else bad "$sig: running"; fi
  vxpid=$(pgrep -P "$(pane '#{pane_pid}')" | head -1)
  kill -s "${sig%:*}" "$vxpid"
  if waitfor "EXIT=${sig#*:}"; then ok; else bad "$sig: the program ends"; fi
  if [ "$(pane '#{alternate_on}')" = 0 ] && [ "$(pane '#{cursor_flag}')" = 1 ]; then ok; else bad "$sig: terminal restored"; fi
done

# An engine message is a box on the screen; a key closes it and the screen
# under it comes back.
start message.prg
if waitfor "VX for Windows" && waitfor "Argument error"; then ok; else bad "message: box shown"; fi
keys Space
if waitgone "VX for Windows" && waitfor "after the message" &&
  [ "$(tm capture-pane -p -t s | grep -c '################')" = 1 ]; then ok; else bad "message: screen restored"; fi
keys Space
# The run reported a run-time error: vx exits with 1.
if waitfor "EXIT=1"; then ok; else bad "message: exit"; fi

echo "screen: $pass passed, $fail failed"
[ "$fail" -eq 0 ]
