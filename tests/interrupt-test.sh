#!/bin/bash
# Ctrl-C during a long command: the notice reaches the screen at once.
# Plan: QUORBIAN runs a command file that loads 60,000 rows and defines macros
# that make one formula thousands of operations a row, so that a Derive with
# it takes seconds.
#   At the terminal (a private tmux server at 80x25) the Derive is typed and
#   Ctrl-C pressed while it runs: the notice "Control-C pressed - will
#   complete current command before pausing" must be on the screen within half
#   a second, before the Derive has ended; the Derive then completes and the
#   prompt comes back.
#   In line mode, standard output a pipe, the Derive is the command file's
#   last line: what was printed before it arrives while it runs (flushed at
#   the prompt), and the notice follows a SIGINT within half a second.
# Times are taken with bash's clock, and the screen and the pipe are watched
# without starting a process for each look, so that a busy machine delays the
# watching as little as it can.
# Usage: interrupt-test.sh path/to/quorbian (exit status 77, a skip, when
# tmux is not installed)
set -u
command -v tmux > /dev/null || { echo "SKIP: tmux is not installed"; exit 77; }
program=$(cd "$(dirname "$1")" && pwd)/$(basename "$1")
socket="quor-int-$$"
work=$(mktemp -d "${TMPDIR:-/tmp}/quor-int.XXXXXX") || exit 2
tmux_() { tmux -L "$socket" -f /dev/null "$@"; }
cleanup() {
  tmux_ kill-server 2>/dev/null
  [ -n "${pid:-}" ] && kill -KILL "$pid" 2>/dev/null
  rm -rf "$work"
}
trap cleanup EXIT
failed=0
notice="Control-C pressed - will complete current command before pausing"
now_ms() { local t=${EPOCHREALTIME/[.,]/}; echo $((t / 1000)); }

# Waits up to $2 ms until the screen holds the text; the screen is in $shown.
screen_has() {
  local deadline=$(($(now_ms) + $2))
  while (($(now_ms) < deadline)); do
    shown=$(tmux_ capture-pane -p -t main)
    [[ $shown == *"$1"* ]] && return 0
  done
  return 1
}

awk 'BEGIN { print "A      B      C"; for (i = 1; i <= 60000; i++) printf "%6d %6d %6d\n", i, i % 97 + 1, i % 13 + 1 }' \
  > "$work/rows.dat"
cat > "$work/setup.cmd" <<'EOF'
Data rows.dat
Macro M1 C1*C2+C3*C1-C2/C3
Macro M2 M1+M1+M1+M1+M1+M1+M1+M1
Macro M3 M2+M2+M2+M2+M2+M2+M2+M2
Macro M4 M3+M3+M3+M3+M3+M3+M3+M3
Echo ready
EOF

# ---------------------------------------------------------------- terminal

tmux_ new-session -d -s main -x 80 -y 25 "cd '$work' && '$program' setup.cmd; sleep 600"
screen_has " ready" 60000 || { echo "FAIL: the command file did not run; the screen was:"; echo "$shown"; exit 1; }
tmux_ send-keys -t main "Derive C3 M4+M4+M4+M4" Enter
sleep 0.7
screen_has "Derived C3" 1 && { echo "FAIL: the Derive ended within 0.7 s: too short to interrupt"; exit 1; }
pressed=$(now_ms)
tmux_ send-keys -t main C-c
if screen_has "$notice" 5000; then
  took=$(($(now_ms) - pressed))
  echo "terminal: notice shown $took ms after Ctrl-C"
  ((took <= 500)) || { echo "FAIL: the notice took more than 500 ms"; failed=1; }
  [[ $shown == *"Derived C3"* ]] && { echo "FAIL: the notice came only after the Derive had ended"; failed=1; }
else
  echo "FAIL: no notice within 5 s of Ctrl-C; the screen was:"
  echo "$shown"
  failed=1
fi
# The command completes, then the prompt again; Quit ends the run.
screen_has "Derived C3 (C) = M4+M4+M4+M4" 240000 || { echo "FAIL: the Derive did not complete"; failed=1; }
tmux_ send-keys -t main Quit Enter
screen_has "Sure?" 10000 || { echo "FAIL: no Quit after the Derive"; failed=1; }

# ---------------------------------------------------------------- line mode

{ cat "$work/setup.cmd"; echo "Derive C3 M4+M4+M4+M4"; } > "$work/long.cmd"
mkfifo "$work/out"
(cd "$work" && exec "$program" long.cmd /I) < /dev/null > "$work/out" 2>&1 &
pid=$!
exec 3< "$work/out"
# Reads lines until one holds the text (true) or the program ends (false).
read_until() {
  local line
  while IFS= read -r line <&3; do
    [[ $line == *"$1"* ]] && return 0
  done
  return 1
}
read_until " ready" || { echo "FAIL: line mode: the transcript ended before \" ready\""; exit 1; }
sleep 0.5
kill -0 "$pid" 2>/dev/null || { echo "FAIL: line mode: the Derive ended too soon"; exit 1; }
# What is printed after " ready" is only a prompt; the Derive prints when it
# ends, so anything more now would be the notice.
pressed=$(now_ms)
kill -INT "$pid"
if read_until "Control-C pressed"; then
  took=$(($(now_ms) - pressed))
  echo "line mode: notice written $took ms after SIGINT"
  ((took <= 500)) || { echo "FAIL: line mode: the notice took more than 500 ms"; failed=1; }
else
  echo "FAIL: line mode: no notice"
  failed=1
fi
read_until "Derived C3" || { echo "FAIL: line mode: the Derive did not complete"; failed=1; }
exec 3<&-
wait "$pid"
exit $failed
