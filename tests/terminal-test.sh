#!/bin/sh
# Drives the real program in a pseudo-terminal (a private tmux server) and
# checks what a user sees: the frame, the prompt, Help, history, an unknown
# command, word moves, Ctrl-C stopping a long Minimise, Quit restoring the
# terminal, a fatal signal restoring it too, and the messages for a terminal
# smaller than 80x25 and for one that cannot place its cursor; and the data
# editor, from Data through Edit to Data save and loading the saved file
# again.
# Usage: terminal-test.sh path/to/quorbian
set -u
program=$1
socket="quor-term-$$"
work=$(mktemp -d "${TMPDIR:-/tmp}/quor-term.XXXXXX") || exit 2
tmux_() { tmux -L "$socket" -f /dev/null "$@"; }
cleanup() { tmux_ kill-server 2>/dev/null; rm -rf "$work"; }
trap cleanup EXIT INT TERM
failed=0

# The screen with the frame characters made plain ASCII, one line a row.
screen() {
  tmux_ capture-pane -p -t "$1" | sed 's/═/=/g; s/║/|/g; s/╔/+/g; s/╗/+/g; s/╚/+/g; s/╝/+/g; s/╠/}/g; s/╣/{/g'
}
row() { screen "$1" | sed -n "$(($2 + 1))p"; }
# Waits (up to about 10 s, or $patience tenths of a second) until the screen
# holds the text; with -x, until a whole row is the text (a terminal left in
# raw mode shows "-icanon", which must not pass for "icanon").
patience=100
wait_for() {
  whole=
  if [ "$1" = -x ]; then whole=x; shift; fi
  i=0
  while [ $i -lt $patience ]; do
    screen "$1" | grep -q${whole}F -- "$2" && return 0
    sleep 0.1
    i=$((i + 1))
  done
  echo "FAIL: never saw \"$2\"${whole:+ as a whole row}; the screen was:"
  screen "$1"
  failed=1
  return 1
}
expect_row() {  # session row text
  got=$(row "$1" "$2")
  case $got in
    "$3"*) ;;
    *) echo "FAIL: row $2 is \"$got\", expected it to begin \"$3\""; failed=1 ;;
  esac
}
start() {  # session width height
  tmux_ new-session -d -s "$1" -x "$2" -y "$3" \
    "cd '$work' && sh -c 'echo \$\$ > $1.pid; exec \"\$0\"' '$program'; echo EXIT=\$?; stty -a | tr ' ' '\n' | grep -x -- '-*icanon'; sleep 60"
}

# --- a full session
start main 80 25
wait_for main "Please read QUORBIAN.DOC"
expect_row main 0 "+========"
expect_row main 19 "}================================< QUORBIAN >======="
expect_row main 24 "+========"
tmux_ send-keys -t main x                      # the key after the start screen
wait_for main "System [command]"
screen main | grep -q "^| Help  *[A-Z][^ ]*  *|" || { echo "FAIL: Help is not two to a line"; failed=1; }
# Help waits for a key without taking it: it begins the next command line.
tmux_ send-keys -t main help Enter
wait_for main "Select command -  help"
tmux_ send-keys -t main bogus Enter
wait_for main "Error: unknown command bogus"
expect_row main 22 "| Error: unknown command bogus"
expect_row main 23 "| Select command -  "
expect_row main 18 "|                                                                              |"
tmux_ send-keys -t main Up
sleep 0.3
expect_row main 23 "| Select command -  bogus"
tmux_ send-keys -t main Escape "abc def" C-Left X Enter
wait_for main "Error: unknown command abc Xdef"
# Ctrl-C at the prompt: the notice, then the prompt again with the typing kept.
tmux_ send-keys -t main Escape ab C-c
wait_for main "Control-C pressed - will complete current command before pausing"
tmux_ send-keys -t main c
wait_for main "Select command -  abc"
tmux_ send-keys -t main C-u
# Ctrl-C during a long Minimise (the Rosenbrock function summed over 100,000
# rows) stops it after the current iteration: "Function aborted", no report,
# the variables where the search had got to, and the program goes on.
awk 'BEGIN { print "A"; for (i = 0; i < 100000; i++) print " 1" }' > "$work/rows.dat"
tmux_ send-keys -t main "Data rows.dat" Enter
wait_for main "Total of 100000 valid rows"
tmux_ send-keys -t main "Derive V1 -1.2" Enter "Derive V2 1" Enter
wait_for main "Derived V2 = 1 = 1"
tmux_ send-keys -t main "Minimise (1-V1)POW 2+100*(V2-V1 POW 2)POW 2+0*A" Enter none Enter "V1 V2" Enter
wait_for main "Performing iteration - please wait..."
tmux_ send-keys -t main C-c
patience=900  # an iteration takes seconds in a sanitizer build
wait_for main "Function aborted"
patience=100
screen main | grep -q "iterations* completed" || { echo "FAIL: no iteration completed before the abort"; failed=1; }
screen main | grep -q "function minimised" && { echo "FAIL: a report after Ctrl-C"; failed=1; }
tmux_ send-keys -t main "Arithmetic V1" Enter
wait_for main "Answer: "
screen main | grep -q "Answer: -1.2 " && { echo "FAIL: V1 went back to its start"; failed=1; }
# System hands the terminal over and takes it back after a key.
tmux_ send-keys -t main "System echo from-the-shell" Enter
wait_for main "Press any key to return to QUORBIAN"
wait_for main "from-the-shell"
tmux_ send-keys -t main x
wait_for main "Completed  echo from-the-shell"
expect_row main 19 "}================================< QUORBIAN >======="
# An arrow key as the key that returns: none of its bytes are typed afterwards.
tmux_ send-keys -t main "System true" Enter
wait_for main "Press any key to return to QUORBIAN"
tmux_ send-keys -t main Up
wait_for main "Completed  true"
sleep 0.3
expect_row main 23 "| Select command -       "
# Shrinking the terminal shows a message; growing it brings the screen back.
tmux_ resize-window -t main -x 60 -y 20
wait_for main "Please enlarge it"
tmux_ resize-window -t main -x 80 -y 25
wait_for main "< QUORBIAN >"
expect_row main 21 "| Completed  true"
tmux_ send-keys -t main Quit Enter
wait_for main "Sure?"
tmux_ send-keys -t main y Enter
wait_for main "EXIT=0"
wait_for -x main "icanon"
screen main | grep -q "< QUORBIAN >" && { echo "FAIL: the screen was not given back"; screen main; failed=1; }

# --- a fatal signal gives the terminal back
start killed 80 25
wait_for killed "Please read QUORBIAN.DOC"
kill -TERM "$(cat "$work/killed.pid")"
wait_for killed "EXIT=143"
wait_for -x killed "icanon"

# --- so does a broken pipe (a file or pipe being written whose reader went away)
start piped 80 25
wait_for piped "Please read QUORBIAN.DOC"
kill -PIPE "$(cat "$work/piped.pid")"
wait_for piped "EXIT=141"
wait_for -x piped "icanon"

# --- a terminal that is too small
start small 60 20
wait_for small "needs at least 80 columns and 25 rows"
wait_for small "EXIT=1"

# --- a terminal that cannot place its cursor
tmux_ new-session -d -s dumb -x 80 -y 25 "cd '$work' && TERM=dumb '$program'; echo EXIT=\$?; sleep 60"
wait_for dumb 'cannot use the terminal type "dumb"; run with /B for line mode'
wait_for dumb "EXIT=1"

# --- the data editor: two cells, a label and a new row changed at the keys a
# user presses (an unknown key's escape sequence, a Ctrl+letter fallback and
# a Ctrl-C on the way); Data save writes exactly those edits, and they load
# back.
printf 'HEIGHT WEIGHT AGE\n 172.5   70.2  31\n 160.0   55.0  42\n' > "$work/people.dat"
printf 'HEIGHT MASS   AGE\n 181.5   70.2  31\n 160.0   61.5  42\n 150.0   48.5  19\n' > "$work/expected.dat"
start edit 80 25
wait_for edit "Please read QUORBIAN.DOC"
tmux_ send-keys -t edit x
wait_for edit "System [command]"
tmux_ send-keys -t edit "Data people.dat" Enter
wait_for edit "Total of 2 valid rows"
tmux_ send-keys -t edit Edit Enter
wait_for edit "Press ESC to finish editing"
expect_row edit 1 "| HEIGHT WEIGHT AGE    "
expect_row edit 2 "|  172.5   70.2  31    "
expect_row edit 3 "|  160.0   55.0  42    "
expect_row edit 20 "|  ^A=^Home ^E=^End ^T=^PgUp ^L=^PgDn ^R=^Right ^P=Shift+Tab  (^ is Ctrl)"
expect_row edit 22 "|  Row: 1      Col:1    "
tmux_ send-keys -t edit 181.5 Down
wait_for edit "Row: 2      Col:1 "
tmux_ send-keys -t edit -l "$(printf '\033[99~')"
tmux_ send-keys -t edit Right 61.5 Up Up
wait_for edit "Row: 0      Col:2 "
expect_row edit 2 "|  181.5   70.2  31    "
expect_row edit 3 "|  160.0   61.5  42    "
tmux_ send-keys -t edit MASS C-l Enter        # Ctrl+L stands for Ctrl+PgDn: to the last row
wait_for edit "Row: 3      Col:1 "
tmux_ send-keys -t edit C-c                   # noted for after the command; the editing goes on
wait_for edit "Control-C pressed - will complete current command before pausing"
tmux_ send-keys -t edit 150 Right 48.5 Right 19 Escape
wait_for edit "Finished editing"
tmux_ send-keys -t edit "Data save out.dat" Enter
i=0
while [ $i -lt 100 ] && ! cmp -s "$work/expected.dat" "$work/out.dat"; do
  sleep 0.1
  i=$((i + 1))
done
cmp -s "$work/expected.dat" "$work/out.dat" || { echo "FAIL: the saved file is not the edited sheet:"; cat "$work/out.dat"; failed=1; }
tmux_ send-keys -t edit Screen Enter "Data out.dat" Enter List Enter
wait_for edit "Listing all data rows:"
screen edit | grep -A4 "Listing all data rows:" | sed 's/ *|$//' > "$work/listed"
printf '| Listing all data rows:\n| HEIGHT MASS   AGE\n|  181.5   70.2  31\n|  160.0   61.5  42\n|  150.0   48.5  19\n' |
  cmp -s - "$work/listed" || { echo "FAIL: the saved file loads back as:"; cat "$work/listed"; failed=1; }

exit $failed
