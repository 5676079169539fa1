#!/bin/sh
# The Esc trap in a real xterm under Xvfb. The program asks for xterm's
# modifyOtherKeys level 2, so Shift, Ctrl and Alt+Esc arrive as
# CSI 27 ; M ; 27 ~ and do not start the hand-over; plain Esc does. xterm
# reports no lock state, so the lock cases are the kitty test's.
# Usage: xterm_test.sh STARTUP MENU_MODULE
set -u
. "$(dirname "$0")/e2e_lib.sh"
skip_without Xvfb xterm xdotool

STARTUP=$1
MENU_MODULE=$2

begin_x_test

# The module records that the hand-over reached it, with the shared block
# it was given, then becomes the stand-in module.
cat >"$RUN/MENUDOS.TBC" <<MODULE
#!/bin/sh
# CHAIN-SHARED-BLOCK:INT16*12;
echo "\$CHAIN_SHARED_BLOCK" >handed-over.part && mv handed-over.part handed-over
exec '$MENU_MODULE' "\$@"
MODULE
chmod +x "$RUN/MENUDOS.TBC"

start_xvfb

# xterm's screen, as text: F12 is bound to print-immediate, which writes the
# current screen (25 lines) to a file named from the prefix and the time.
screen_text() {
  rm -f "$RUN"/screen*
  xdotool key F12
  polls=0
  while [ $polls -lt 100 ]; do
    for file in "$RUN"/screen*; do
      if [ -f "$file" ] && [ "$(wc -l <"$file")" -ge 25 ]; then
        cat "$file"
        return 0
      fi
    done
    polls=$((polls + 1))
    sleep 0.02
  done
}

# Pinned so that no resources of the machine change what keys send: UTF-8,
# the server's built-in font, 80x25, modified keys in xterm's own form
# (CSI 27 ; M ; 27 ~). The program asks for modifyOtherKeys level 2 itself;
# Alt+Esc then arrives in that form whatever metaSendsEscape says.
env -u XENVIRONMENT -u XAPPLRESDIR -u XUSERFILESEARCHPATH \
  LANG=C.UTF-8 LC_ALL=C.UTF-8 \
  xterm -name startup-e2e \
  -xrm 'XTerm*utf8: always' \
  -xrm 'XTerm*faceName:' -xrm 'XTerm*font: fixed' \
  -xrm 'XTerm*VT100.geometry: 80x25' -xrm 'XTerm*saveLines: 0' \
  -xrm 'XTerm*modifyOtherKeys: 0' -xrm 'XTerm*formatOtherKeys: 0' \
  -xrm 'XTerm*metaSendsEscape: false' \
  -xrm "XTerm*printFileImmediate: $RUN/screen" \
  -xrm 'XTerm*printOptsImmediate: 1' -xrm 'XTerm*printModeImmediate: 0' \
  -xrm 'XTerm*VT100.translations: #override <Key>F12: print-immediate()' \
  -e sh -c 'cd "$1" && exec "$2"' sh "$RUN" "$STARTUP" \
  >"$RUN/xterm.log" 2>&1 &
TERMINAL_PID=$!
focus_window --classname startup-e2e
SCREEN_SHOWN=1

# Whether the page `after` is ready; a hand-over instead fails at once.
page_not_hand_over() {
  [ ! -e "$RUN/handed-over" ] || fail "$name started the hand-over"
  on_screen "$after" && on_screen "$PROMPT" 24
}

# `keys` (the key `name`) must not start the hand-over: the program goes on
# to the page `after` instead.
not_handed_over() {
  name=$1 keys=$2 after=$3
  # shellcheck disable=SC2086
  xdotool key --delay 30 $keys
  wait_until "the page \"$after\" did not appear after $name" page_not_hand_over
  echo "ok: $name"
}

# The version window waits for its ticks; a key that is not trapped is
# thrown away when the first page opens.
wait_for "$VERSION"
not_handed_over "Alt+Esc" alt+Escape "$TRADEMARKS"
# A page takes only the space bar and ignores other keys.
not_handed_over "Shift+Esc" "shift+Escape space" "$LIABILITY"
not_handed_over "Ctrl+Esc" "ctrl+Escape space" "$LICENSE"

xdotool key --delay 30 Escape
wait_for "$MODULE_VALUES" "$MODULE_ROW"
[ "$(cat "$RUN/handed-over")" = "19795,1,1,15,7,8,12,4,4,0,14,31" ] ||
  fail "the module got the shared block \"$(cat "$RUN/handed-over")\""
echo "ok: Esc"
echo "PASSED: xterm Esc trap with modifiers"
