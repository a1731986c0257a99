#!/bin/sh
# The pictures of docs/terminal.md: QUORBIAN in a terminal (xterm) on a
# private X server (Xvfb) where no window can be opened for QUORPLOT (its
# DISPLAY is unset), so the graph is drawn inside the terminal: in symbols by
# a plain xterm, in sixels by an xterm that says it has them (started as a
# VT340). Keys are typed by xdotool; each picture is the terminal's window,
# taken by ImageMagick's import.
# Usage (from the repository, after a build): sh docs/make-terminal-shots.sh
set -eu
shots=terminal
. "$(dirname "$0")/start-x.sh"
export LANG=C.UTF-8
unset LC_ALL

cat > people.dat <<'DATA'
AGE    WEIGHT
    20     61
    25     70
    35     80
    41     77
    52     86
    60     83
DATA

shot() { sleep 1.5; import -window "$1" "$out/$2.png"; echo "docs/terminal/$2.png"; }
# An xterm titled $1 running the command $2 with no desktop to open windows on.
terminal() {
  xterm -geometry 100x34+20+20 -fa 'DejaVu Sans Mono' -fs 11 -title "$1" $3 -e env -u DISPLAY sh -c "$2" &
  term=$(timeout 20 xdotool search --sync --onlyvisible --name "^$1\$" | head -n 1)
  xdotool windowfocus --sync "$term"
}

# --- symbols: QUORBIAN, a regression, its graph in the same terminal
terminal QUORBIAN "'$bin/quorbian'" ""
sleep 2
xdotool key Return  # the start screen takes a key
sleep 1
xdotool type --delay 40 "Data people.dat"
xdotool key Return
sleep 0.5
xdotool type --delay 40 "Regress G AGE WEIGHT"
xdotool key Return
shot "$term" 1-regression
xdotool key space
shot "$term" 2-symbols
xdotool type --delay 300 "R1"
xdotool key Return
shot "$term" 3-symbols-regression-line
xdotool type --delay 300 "Q"
sleep 1
xdotool key space
shot "$term" 4-back-in-quorbian
xdotool type --delay 40 "Quit"
xdotool key Return
sleep 0.5
xdotool type y
xdotool key Return
sleep 1

# --- sixels: the same graph file in an xterm that has them
terminal SIXELS "'$bin/quorplot' GRAPH.ME" "-ti vt340"
shot "$term" 5-sixels
xdotool type --delay 300 "R"
shot "$term" 6-sixels-regression-menu
xdotool key Return
xdotool type --delay 300 "Q"
sleep 1
