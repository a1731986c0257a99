#!/bin/sh
# The window display on a real X server (Xvfb), as a person uses it: a graph
# drawn in a window, keys typed into the window (xdotool), what the window
# shows read back (ImageMagick's import) and compared pixel by pixel with
# the RAM display's drawing of the same graph; a bitmap saved from the
# window's Files menu compared with the one bitmap mode saves; Ctrl-C in the
# window ending the program.
# Exit status 77 (a skip) only when a tool is missing or Xvfb cannot start.
# Usage: window-test.sh path/to/quorplot
set -u
quorplot=$(cd "$(dirname "$1")" && pwd)/$(basename "$1")
for tool in Xvfb xdotool import convert compare; do
  command -v "$tool" > /dev/null || { echo "SKIP: $tool is not installed"; exit 77; }
done
dir=$(mktemp -d)
xvfb=""
plot=""
cleanup() {
  [ -n "$plot" ] && kill "$plot" 2> /dev/null
  [ -n "$xvfb" ] && kill "$xvfb" 2> /dev/null
  rm -rf "$dir"
}
trap cleanup EXIT
cd "$dir" || exit 1
failed=0
fail() { echo "FAIL: $*"; failed=1; }

# Xvfb picks a free display number and writes it to descriptor 3.
Xvfb -displayfd 3 -screen 0 1280x1024x24 -nolisten tcp 3> display.txt 2> xvfb.log &
xvfb=$!
i=0
while [ ! -s display.txt ] && [ $i -lt 100 ]; do sleep 0.1; i=$((i + 1)); done
if [ ! -s display.txt ]; then
  echo "SKIP: Xvfb could not start: $(cat xvfb.log)"
  exit 77
fi
export DISPLAY=":$(head -n 1 display.txt)"
unset WAYLAND_DISPLAY SDL_VIDEODRIVER

cat > scatter.graph <<'GRAPH'
PARMS:S
TITLE:Weight by age
TITLEG:
TITLEG:Age
TITLEG:Weight
20,61
25,70
35,80
41,77
DATATYPE:XY1,2
YONX:ON
GRAPH
sed 's/PARMS:S/PARMS:V/' scatter.graph > bars.graph
FG_DISPLAY=RAM "$quorplot" scatter.graph ram.png > /dev/null 2>&1 || fail "bitmap mode PNG"
FG_DISPLAY=RAM "$quorplot" scatter.graph ram.msp > /dev/null 2>&1 || fail "bitmap mode MSP"

# Starts quorplot on the bar chart in a HERC-sized window and waits for it.
start() {
  FG_DISPLAY=HERC "$quorplot" bars.graph > plot.out 2>&1 &
  plot=$!
  window=$(timeout 20 xdotool search --sync --onlyvisible --name '^QUORPLOT$' | head -n 1)
  [ -n "$window" ] || { fail "no window appeared: $(cat plot.out)"; exit 1; }
  xdotool windowfocus --sync "$window"
}
# Waits for quorplot to end; its exit status goes to $status.
ended() {
  i=0
  while kill -0 "$plot" 2> /dev/null && [ $i -lt 100 ]; do sleep 0.1; i=$((i + 1)); done
  kill -9 "$plot" 2> /dev/null && echo "quorplot did not end within 10 s"
  wait "$plot"
  status=$?
  plot=""
}
# Pixels of the window (scaled back to 720 x 348) that differ from ram.png.
differing() {
  import -window "$window" shot.png 2> /dev/null || { echo 999999; return; }
  eval "$(xdotool getwindowgeometry --shell "$window")"
  f=$((WIDTH / 720)); [ $((HEIGHT / 348)) -lt $f ] && f=$((HEIGHT / 348))
  [ "$f" -ge 1 ] || { echo 999999; return; }
  convert shot.png -crop "$((720 * f))x$((348 * f))+$(((WIDTH - 720 * f) / 2))+$(((HEIGHT - 348 * f) / 2))" \
    +repage -sample 720x348 -colorspace Gray shot720.png
  compare -metric AE shot720.png ram.png null: 2>&1 | cut -d' ' -f1
}

start
# S: the scatter chart; M: the menu hidden. The window then shows what the
# RAM display draws of the scatter graph, pixel for pixel.
xdotool type --delay 100 "SM"
n=""
for try in 1 2 3 4 5 6 7 8 9 10; do
  n=$(differing)
  [ "$n" = 0 ] && break
  sleep 0.3
done
[ "$n" = 0 ] || fail "the window differs from the RAM display's drawing in $n pixels"

# Files, 1, a name typed, Enter; Enter leaves the menu; Q quits.
xdotool type --delay 100 "F1"
sleep 0.3
xdotool type --delay 50 "window.msp"
xdotool key --delay 200 Return Return
xdotool type --delay 100 "Q"
ended
[ "$status" = 0 ] || fail "Quit ended with $status: $(cat plot.out)"
cmp -s window.msp ram.msp || fail "the MSP saved from the window differs from bitmap mode's"

# Ctrl-C in the window ends the program, as at the terminal.
start
xdotool key ctrl+c
ended
[ "$status" = 130 ] || fail "Ctrl-C in the window ended with $status"

exit $failed
