#!/bin/sh
# The pictures of docs/window.md: QUORBIAN in a terminal (xterm) on a private
# X server (Xvfb), a regression with its scatter graph shown by QUORPLOT in a
# window, the regression line added from the menus, the graph file saved,
# and the way back to QUORBIAN. Keys are typed by xdotool; each picture is
# the whole screen, taken by ImageMagick's import.
# Usage (from the repository, after a build): sh docs/make-window-shots.sh
set -eu
shots=window
. "$(dirname "$0")/start-x.sh"

cat > people.dat <<'DATA'
AGE    WEIGHT
    20     61
    25     70
    35     80
    41     77
    52     86
    60     83
DATA

shot() { sleep 1; import -window root "$out/$1.png"; echo "docs/window/$1.png"; }
focus() { xdotool windowfocus --sync "$1"; }

xterm -geometry 80x25+20+20 -fa 'DejaVu Sans Mono' -fs 11 -title QUORBIAN -e "$bin/quorbian" &
term=$(timeout 20 xdotool search --sync --onlyvisible --name '^QUORBIAN$' | head -n 1)
focus "$term"
sleep 2
xdotool key Return  # the start screen takes a key
sleep 1
xdotool type --delay 40 "Data people.dat"
xdotool key Return
sleep 0.5
xdotool type --delay 40 "Regress G AGE WEIGHT"
xdotool key Return
shot 1-regression

xdotool key space
plot=$(timeout 20 xdotool search --sync --onlyvisible --name '^QUORPLOT$' | head -n 1)
focus "$plot"
shot 2-scatter-chart

xdotool type --delay 200 "R"
shot 3-regression-menu
xdotool type --delay 200 "1"
xdotool key Return
shot 4-regression-line

xdotool type --delay 200 "F2"
sleep 0.5
xdotool key --delay 30 BackSpace BackSpace BackSpace BackSpace BackSpace BackSpace BackSpace BackSpace
xdotool type --delay 40 "weight.me"
shot 5-save-prompt
xdotool key Return
sleep 0.5
xdotool key Return
xdotool type --delay 200 "Q"
sleep 1
focus "$term"
shot 6-back-at-the-terminal
xdotool key space
shot 7-quorbian-again
if [ -s weight.me ]; then echo "weight.me saved: $(grep -c . weight.me) lines"; else echo "weight.me was not saved"; fi
xdotool type --delay 40 "Quit"
xdotool key Return
xdotool type "y"
xdotool key Return
sleep 1
