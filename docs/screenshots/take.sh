#!/bin/sh
# Takes the README's screenshots: the program in a real terminal (kitty, in
# 24-bit colour) on a virtual X display, captured with ImageMagick's import.
# Usage: docs/screenshots/take.sh [BUILD_FOLDER]   (default: build/default)
# Needs Xvfb, kitty, xdotool and ImageMagick.
set -eu
here=$(cd "$(dirname "$0")" && pwd)
build=$(cd "${1:-$here/../../build/default}" && pwd)
run=$(mktemp -d)
xvfb=
kitty_pid=
cleanup() {
  [ -n "$kitty_pid" ] && kill "$kitty_pid" 2>/dev/null
  [ -n "$xvfb" ] && kill "$xvfb" 2>/dev/null
  rm -rf "$run"
}
trap cleanup EXIT

Xvfb -displayfd 3 -noreset -screen 0 1280x1024x24 3>"$run/display" 2>/dev/null &
xvfb=$!
while [ ! -s "$run/display" ]; do sleep 0.1; done
export DISPLAY=":$(cat "$run/display")" LIBGL_ALWAYS_SOFTWARE=1

kitty --config NONE -o clear_all_shortcuts=yes -o allow_remote_control=yes \
  -o font_size=13 -o window_padding_width=0 -o remember_window_size=no \
  -o initial_window_width=80c -o initial_window_height=25c \
  --listen-on "unix:$run/kitty.sock" --class startup-screenshots \
  sh -c 'cd "$1" && exec "$2"' sh "$run" "$build/startup" 2>/dev/null &
kitty_pid=$!

wait_for() {
  tries=0
  until kitty @ --to "unix:$run/kitty.sock" get-text 2>/dev/null | grep -qF "$1"; do
    tries=$((tries + 1))
    [ $tries -lt 200 ] || { echo "\"$1\" did not appear" >&2; exit 1; }
    sleep 0.1
  done
}

wait_for "▐          "  # the title bar: its full blocks are drawn as blanks
sleep 0.3
window=$(xdotool search --sync --class startup-screenshots | head -n 1)
import -window "$window" "$here/title.png"
wait_for "<Press [SPACE] To Go On>"
sleep 0.3
import -window "$window" "$here/trademarks.png"
echo "wrote $here/title.png and $here/trademarks.png"
