#!/bin/sh
# Graphs in the terminal QUORBIAN runs in, as a user sees them in a private
# tmux server (which shows symbols, no pixels): data typed in, Regress G, a
# key; the chart as braille with QUORPLOT's top menu readable; R 1 Enter adds
# the regression line (the picture changes); Q and a key give QUORBIAN's
# screen back with its last lines as they were. Then QUORPLOT alone: in a
# 60 x 20 terminal, fitted again when the terminal grows; with TERM=dumb and
# with its output to a pipe, a clear message instead of a picture.
# Usage: terminal-graph-test.sh path/to/quorbian path/to/quorplot
set -u
quorbian=$(cd "$(dirname "$1")" && pwd)/$(basename "$1")
quorplot=$(cd "$(dirname "$2")" && pwd)/$(basename "$2")
socket="quor-graph-$$"
work=$(mktemp -d "${TMPDIR:-/tmp}/quor-graph.XXXXXX") || exit 2
tmux_() { tmux -L "$socket" -f /dev/null "$@"; }
cleanup() { tmux_ kill-server 2>/dev/null; rm -rf "$work"; }
trap cleanup EXIT INT TERM
failed=0
fail() { echo "FAIL: $*"; failed=1; }

screen() { tmux_ capture-pane -p -t "$1"; }
# Waits (up to about 10 s) until the screen holds the text.
wait_for() {
  i=0
  while [ $i -lt 100 ]; do
    screen "$1" | grep -qF -- "$2" && return 0
    sleep 0.1
    i=$((i + 1))
  done
  fail "never saw \"$2\"; the screen was:"
  screen "$1"
  return 1
}
dots=$(printf '\342[\240-\243]')   # the first bytes of braille patterns in UTF-8
braille() { LC_ALL=C grep -c "$dots"; }   # rows holding braille
start() {  # session width height command
  tmux_ new-session -d -s "$1" -x "$2" -y "$3" \
    "cd '$work' && env -u DISPLAY -u WAYLAND_DISPLAY LANG=C.UTF-8 $4; echo EXIT=\$?; stty -a | tr ' ' '\n' | grep -x -- '-*icanon'; sleep 60"
}

cat > "$work/ages.cmd" <<'CMD'
Data THIS
AGE    WEIGHT
    20     61
    25     70
    35     80
    41     77
    50     90
END
CMD

# --- QUORBIAN hands its terminal to QUORPLOT and gets its screen back
start main 80 25 "'$quorbian'"
wait_for main "Please read QUORBIAN.DOC"
tmux_ send-keys -t main x
wait_for main "System [command]"
tmux_ send-keys -t main "Input ages.cmd" Enter
wait_for main "valid rows"
tmux_ send-keys -t main "Regress G AGE WEIGHT" Enter
wait_for main "Press any key to view graph"
screen main > "$work/before.txt"
tmux_ send-keys -t main x
wait_for main "Vertical bar chart   Scatter chart"
sleep 0.5
screen main > "$work/chart.txt"
grep -qF "Axes                 Titles           Regression + mean" "$work/chart.txt" ||
  fail "the top menu's second line is not readable"
[ "$(braille < "$work/chart.txt")" -ge 10 ] || { fail "no chart in braille:"; cat "$work/chart.txt"; }
grep -q "QUORBIAN" "$work/chart.txt" && fail "QUORBIAN's frame shows through the chart"
tmux_ send-keys -t main R
wait_for main "Toggle Y on X"
tmux_ send-keys -t main 1 Enter
wait_for main "Vertical bar chart"
i=0
while [ $i -lt 50 ] && screen main | cmp -s - "$work/chart.txt"; do sleep 0.1; i=$((i + 1)); done
screen main > "$work/line.txt"
cmp -s "$work/chart.txt" "$work/line.txt" && fail "the regression line did not change the picture"
grep -qF "Vertical bar chart" "$work/line.txt" || fail "the top menu did not come back"
tmux_ send-keys -t main Q
wait_for main "Press any key to return to QUORBIAN"
tmux_ send-keys -t main x
wait_for main "Completed QUORPLOT GRAPH.ME"
screen main > "$work/after.txt"
# The frame and the output window as they were before the graph.
head -n 19 "$work/before.txt" > "$work/before-top.txt"
head -n 19 "$work/after.txt" > "$work/after-top.txt"
cmp -s "$work/before-top.txt" "$work/after-top.txt" ||
  { fail "QUORBIAN's screen did not come back as it was:"; diff "$work/before-top.txt" "$work/after-top.txt"; }
grep -qF "Press any key to view graph" "$work/after.txt" || fail "the command window lost its last lines"
grep -qF "Correlation coefficient r" "$work/after.txt" || fail "the report is gone"
[ "$(braille < "$work/after.txt")" -eq 0 ] || fail "the chart was left on the screen"
tmux_ send-keys -t main Quit Enter
wait_for main "Sure?"
tmux_ send-keys -t main y Enter
wait_for main "EXIT=0"

# --- QUORPLOT alone in a small terminal, which then grows
sed -n '/^PARMS/,$p' "$work/GRAPH.ME" > /dev/null 2>&1 || fail "Regress G wrote no GRAPH.ME"
start small 60 20 "'$quorplot' GRAPH.ME"
wait_for small "Vertical bar chart"
[ "$(screen small | braille)" -ge 5 ] || fail "no chart in 60 x 20"
tmux_ resize-window -t small -x 100 -y 30
i=0
wide() { screen small | LC_ALL=C.UTF-8 awk 'length($0) > 70' | braille; }
while [ $i -lt 50 ] && [ "$(wide)" -eq 0 ]; do sleep 0.1; i=$((i + 1)); done
[ "$(wide)" -gt 0 ] || { fail "the chart was not fitted to the grown terminal:"; screen small; }
tmux_ send-keys -t small Q
wait_for small "EXIT=0"
wait_for small "icanon"

# --- a terminal that cannot place its cursor, and output to a pipe
start dumb 80 50 "TERM=dumb '$quorplot' GRAPH.ME"
wait_for dumb "(in the terminal: TERM=dumb cannot place its cursor)"
tmux_ send-keys -t dumb x
wait_for dumb "EXIT=1"
start piped 80 50 "'$quorplot' GRAPH.ME | cat"
wait_for piped "(in the terminal: standard input and output are not a terminal)"
tmux_ send-keys -t piped x
wait_for piped "EXIT=0"
[ "$(screen piped | braille)" -eq 0 ] || fail "symbols were written into the pipe"

exit $failed
