#!/bin/sh
# The Esc trap with lock keys in a real kitty terminal under Xvfb: kitty's
# keyboard protocol reports the lock state with each key, so every case of
# the trap is exact. Caps Lock + Esc and Num Lock + Esc go to the hand-over;
# Caps Lock + Num Lock + Esc and Shift+Esc do not.
# Usage: kitty_test.sh STARTUP MENU_MODULE
set -u
. "$(dirname "$0")/e2e_lib.sh"
skip_without Xvfb kitty xdotool

STARTUP=$1
MENU_MODULE=$2

begin_x_test

start_xvfb
export LIBGL_ALWAYS_SOFTWARE=1
cp "$MENU_MODULE" "$RUN/MENUDOS.TBC"

kitty_text() { kitty @ --to "unix:$RUN/kitty.sock" get-text 2>/dev/null; }

kitty_wait_for() {
  tries=0
  while [ $tries -lt 200 ]; do
    kitty_text | grep -qF -- "$1" && return 0
    tries=$((tries + 1))
    sleep 0.1
  done
  echo "--- kitty screen:"; kitty_text
  fail "\"$1\" did not appear in kitty"
}

start_kitty() {
  rm -f "$RUN/kitty.sock" "$RUN/status"
  kitty --config NONE -o clear_all_shortcuts=yes -o allow_remote_control=yes \
    -o initial_window_width=90c -o initial_window_height=30c \
    --listen-on "unix:$RUN/kitty.sock" --class startup-e2e \
    sh -c 'cd "$1" && "$2"; echo $? >"$1/status"' sh "$RUN" "$STARTUP" \
    >"$RUN/kitty.log" 2>&1 &
  TERMINAL_PID=$!
  kitty_wait_for "$TITLE_BAR"
  focus_window --class startup-e2e
}

stop_kitty() {
  kill "$TERMINAL_PID" 2>/dev/null
  wait "$TERMINAL_PID" 2>/dev/null
  TERMINAL_PID=
}

# The locks start off on a new server; each case toggles them on and back.
toggle() { for lock in "$@"; do xdotool key --delay 30 "$lock"; done; }

# `keys` with the locks `locks` on must (or must not) start the hand-over.
esc_case() {
  name=$1 expected=$2 locks=$3 keys=$4
  start_kitty
  # shellcheck disable=SC2086
  toggle $locks
  xdotool key --delay 30 "$keys"
  # shellcheck disable=SC2086
  toggle $locks
  if [ "$expected" = hand-over ]; then
    kitty_wait_for "$MODULE_VALUES"
  else
    sleep 1
    kitty_text | grep -qF "$MODULE_VALUES" && fail "$name started the hand-over"
    # Plain Esc does. Had the first key started the hand-over late, the
    # stand-in module would have taken this one as its key and ended.
    xdotool key --delay 30 Escape
    kitty_wait_for "$MODULE_VALUES"
    sleep 0.5
    [ ! -e "$RUN/status" ] || fail "$name started the hand-over"
  fi
  stop_kitty
  echo "ok: $name"
}

esc_case "Caps Lock + Esc" hand-over Caps_Lock Escape
esc_case "Num Lock + Esc" hand-over Num_Lock Escape
esc_case "Caps Lock + Num Lock + Esc" none "Caps_Lock Num_Lock" Escape
esc_case "Shift+Esc" none "" shift+Escape
echo "PASSED: kitty Esc trap with locks"
