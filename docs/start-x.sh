# Sourced by the screenshot scripts of docs/, after setting `shots` (the
# folder of docs/ the pictures go to): installs the tools, checks the build,
# makes a work folder (removed at exit) and starts a private X server
# (Xvfb) on it, 1600 x 1000, with DISPLAY pointing at it.
set -eu
root=$(cd "$(dirname "$0")/.." && pwd)
"$root/tools/install-deps.sh" xvfb xterm xdotool imagemagick fonts-dejavu-core
bin="$root/build/bin"
[ -x "$bin/quorbian" ] && [ -x "$bin/quorplot" ] || { echo "build first: make build" >&2; exit 1; }
out="$root/docs/$shots"
mkdir -p "$out"
work=$(mktemp -d)
xvfb=""
cleanup() {
  [ -n "$xvfb" ] && kill "$xvfb" 2> /dev/null
  rm -rf "$work"
}
trap cleanup EXIT
cd "$work"

Xvfb -displayfd 3 -screen 0 1600x1000x24 -nolisten tcp 3> display.txt 2> xvfb.log &
xvfb=$!
i=0
while [ ! -s display.txt ] && [ $i -lt 100 ]; do sleep 0.1; i=$((i + 1)); done
export DISPLAY=":$(head -n 1 display.txt)"
unset WAYLAND_DISPLAY SDL_VIDEODRIVER FG_DISPLAY
