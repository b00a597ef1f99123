# Helpers for golden suites that run vx inside tmux (a private server): keys
# go in with send-keys and the screen comes back with capture-pane. Every
# wait polls the pane until what it expects appears, with a time limit.
#
# The suite sets `bin` (the programs) and `work` (its scratch folder, which
# also holds tmux.conf) before sourcing this file; it keeps `pass` and
# `fail`. The server is killed when the suite exits.
sock="vx${TMUX_LIB_NAME:-tmux}$$"
tm() { tmux -L "$sock" -f "$work/tmux.conf" "$@" </dev/null; }
trap 'tm kill-server >/dev/null 2>&1; rm -rf "$work"' EXIT
# exit-empty off: the server outlives each session, so the next one never
# meets a server that is still shutting down after the last session ended.
printf 'set -g status off\nset -g exit-empty off\nset -g default-terminal tmux-256color\n' >"$work/tmux.conf"
# A UTF-8 locale shows the box characters as line drawing.
loc=$(locale -a 2>/dev/null | grep -i -m1 -E '^c\.utf-?8$' || true)
utf8=1
[ -n "$loc" ] || { loc=C; utf8=0; }
ok() { pass=$((pass + 1)); }
bad() { fail=$((fail + 1)); echo "FAIL: $*"; echo "--- screen:"; tm capture-pane -p -t s 2>/dev/null | sed -n '1,25p'; }

# Starts a session running vx with the given arguments; the shell reports
# its status.
startvx() {
  tm kill-session -t s >/dev/null 2>&1
  tm new-session -d -s s -x 80 -y 25 \
    "trap : INT; cd '$work' && env TERM=tmux-256color LANG=$loc LC_ALL=$loc '$bin/vx' $*; echo EXIT=\$?; exec sleep 600"
}
# Starts a session running a script.
start() { startvx "$1" -R; }
# Waits (up to 20 s) until the pane shows text matching the pattern; -e:
# with the colour sequences.
waitfor() {
  local opt=""
  if [ "$1" = "-e" ]; then opt="-e"; shift; fi
  local i
  for ((i = 0; i < 400; i++)); do
    if tm capture-pane -p $opt -t s 2>/dev/null | grep -q -- "$1"; then return 0; fi
    sleep 0.05
  done
  return 1
}
# Waits until the pattern has gone from the pane.
waitgone() {
  local i
  for ((i = 0; i < 400; i++)); do
    if ! tm capture-pane -p -t s 2>/dev/null | grep -q -- "$1"; then return 0; fi
    sleep 0.05
  done
  return 1
}
keys() { tm send-keys -t s "$@"; }
pane() { tm display -p -t s "$1"; }
