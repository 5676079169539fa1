#!/bin/sh
# End-to-end runs of the program in tmux, as a user meets it.
# Usage: tmux_test.sh SCENARIO STARTUP MENU_MODULE
set -u
. "$(dirname "$0")/e2e_lib.sh"
skip_without tmux perl

SCENARIO=$1
STARTUP=$2
MENU_MODULE=$3

RECOVERY="I seem to be having trouble finding the file"
REFUSAL="When the proper diskette is in the drive, press [ENTER]."
REFUSAL_PROMPT="Press <SPACE> to try again."

scenario_whole_run() {
  start_in_tmux "$STARTUP"
  wait_for "$TITLE_BAR" 2
  expect_cell 2 1 "97 44 ▐"
  expect_cell 2 2 "- 47  "  # a full block, drawn as a blank of its grey
  wait_for "$VERSION"
  # The version window: black on light grey.
  expect_cell 10 23 "30 47 ┌"
  expect_cell 11 38 "30 47 o"
  wait_for_page "$TRADEMARKS"
  # The page: bright white on red, its shadow dark grey, the backdrop blue.
  expect_cell 6 28 "97 41 T"
  expect_cell 5 10 "97 41 ╓"
  screen_text | grep -qF "$VERSION" && fail "the version window stayed"
  send Space
  wait_for_page "$LIABILITY"
  screen_text | grep -qF "$TRADEMARKS" && fail "the first page stayed"
  send Space
  wait_for_page "$LICENSE"
  send Space
  # No MENUDOS.TBC here: the recovery dialog.
  wait_for "$RECOVERY"
  wait_for "disk drive and press [ENTER]."
  send x
  wait_for "$REFUSAL" 23
  wait_for "$REFUSAL_PROMPT" 24
  row_text 24 | grep -qF "$PROMPT" && fail "a second prompt on the refusal"
  send Space
  wait_until_gone "$REFUSAL"
  cp "$MENU_MODULE" "$RUN/MENUDOS.TBC"
  send Enter
  wait_for "$MODULE_VALUES" "$MODULE_ROW"
  # The module started from the carried screen: the title is still there.
  row_text 24 | grep -qF "$TITLE_BAR" || fail "the carried screen is gone"
  send q
  expect_exit 0
}

scenario_esc_goes_to_the_hand_over() {
  cp "$MENU_MODULE" "$RUN/MENUDOS.TBC"
  start_in_tmux "$STARTUP"
  wait_for "$TITLE_BAR" 2
  send Escape
  wait_for "$MODULE_VALUES" "$MODULE_ROW"
  screen_text | grep -qF "$VERSION" && fail "the version window came first"
  send Enter
  expect_exit 0
}

scenario_break_key_ends_the_run() {
  start_in_tmux "$STARTUP"
  wait_for "$TITLE_BAR" 2
  send C-c
  expect_exit 130
}

scenario_untrapped_failure_is_reported() {
  # A MENUDOS.TBC that is no module: the chain fails once the file is open.
  echo "not a module" >"$RUN/MENUDOS.TBC"
  start_in_tmux "$STARTUP"
  wait_for "$TITLE_BAR" 2
  send Escape
  status=$(wait_for_exit)
  [ "$status" != 0 ] || fail "exit status 0 after a failure"
  grep -qF 'startup: Failure 200: Not a valid module (MENUDOS.TBC is neither an ELF program nor a "#!" script)' "$RUN/stderr" ||
    fail "report: $(cat "$RUN/stderr")"
  expect_modes_restored
}

# Hands over to a module whose first line is $1 (printf's %b escapes),
# which names a missing interpreter: the report gives its name as $2.
expect_interpreter_reported() {
  printf '%b\n# CHAIN-SHARED-BLOCK:INT16*12;\n' "$1" >"$RUN/MENUDOS.TBC"
  chmod 755 "$RUN/MENUDOS.TBC"
  restart_tmux
  start_in_tmux "$STARTUP"
  wait_for "$TITLE_BAR" 2
  send Escape
  expect_exit 1
  grep -qF "names the interpreter $2, which does not exist" "$RUN/stderr" ||
    fail "report: $(cat -v "$RUN/stderr")"
  [ "$(tr -d '\000-\011\013-\037\177' <"$RUN/stderr")" = "$(cat "$RUN/stderr")" ] ||
    fail "control characters in the report: $(cat -v "$RUN/stderr")"
}

# A module file's own bytes reach the terminal escaped in the report: a
# title sequence and colours, or a carriage return.
scenario_report_shows_control_characters_escaped() {
  expect_interpreter_reported '#!/x\033]2;INJECTED\007\033[31mRED' \
    '/x\x1B]2;INJECTED\x07\x1B[31mRED'
  expect_interpreter_reported '#!/bin/sh\r' '/bin/sh\x0D'
}

# With no memory to spare once the title is up, the hand-over ends with
# failure 7 after the terminal is put back, not by an uncaught exception.
scenario_out_of_memory_at_the_hand_over() {
  if [ -n "${SANITIZED:-}" ]; then
    echo "SKIPPED: the sanitizers' run-time needs address space of its own"
    exit $SKIPPED
  fi
  skip_without prlimit
  cp "$MENU_MODULE" "$RUN/MENUDOS.TBC"
  start_in_tmux "$STARTUP"
  wait_for "$TITLE_BAR" 2
  pid=$(cat "$RUN/pid")
  size=$(awk '/^VmSize:/ { print $2 }' "/proc/$pid/status")
  prlimit --pid "$pid" --as=$(((size + 16) * 1024)) || fail "prlimit failed"
  send Escape
  expect_exit 1
  [ "$(cat "$RUN/stderr")" = "startup: Failure 7: Out of memory" ] ||
    fail "report: $(cat -v "$RUN/stderr")"
}

# A file-size limit below the module's size, the caller ignoring SIGXFSZ
# or not: the hand-over ends with failure 7 naming the limit, reported once
# the terminal is put back.
scenario_file_size_limit_at_the_hand_over() {
  skip_without prlimit
  cp "$MENU_MODULE" "$RUN/MENUDOS.TBC"
  for caller in "trap '' XFSZ" ":"; do
    restart_tmux
    start_in_tmux sh -c "$caller; exec prlimit --fsize=4096 \"\$0\"" "$STARTUP"
    wait_for "$TITLE_BAR" 2
    send Escape
    expect_exit 1
    expect_terminal_put_back
    [ "$(cat "$RUN/stderr")" = "startup: Failure 7: Out of memory (MENUDOS.TBC cannot be copied into memory: it is larger than the file-size limit of 4096 bytes (ulimit -f))" ] ||
      fail "report after \"$caller\": $(cat -v "$RUN/stderr")"
  done
}

scenario_terminate_and_suspend_put_the_terminal_back() {
  start_in_tmux "$STARTUP"
  wait_for "$TITLE_BAR" 2
  tty=$(tmux -L "$SOCKET" display -p -t e2e '#{pane_tty}')
  pid=$(cat "$RUN/pid")
  kill -TSTP "$pid"
  tries=0
  while [ "$(stty -g <"$tty")" != "$(cat "$RUN/before")" ]; do
    tries=$((tries + 1))
    [ $tries -lt 100 ] || fail "modes not put back while suspended"
    sleep 0.1
  done
  wait_until_gone "$TITLE_BAR"
  kill -CONT "$pid"
  wait_for "$TITLE_BAR" 2
  [ "$(stty -g <"$tty")" != "$(cat "$RUN/before")" ] ||
    fail "raw mode not taken again after resuming"
  kill -TERM "$pid"
  expect_exit 143
}

scenario_ctrl_z_suspends_the_process_group() {
  # The program under a shell of its own process group: Ctrl+Z stops both,
  # as it would in cooked mode.
  start_in_tmux sh -c '"$0"; exit $?' "$STARTUP"
  wait_for "$TITLE_BAR" 2
  tty=$(tmux -L "$SOCKET" display -p -t e2e '#{pane_tty}')
  group=$(cat "$RUN/pid")
  send C-z
  tries=0
  until ps -o stat= -p "$group" | grep -q T; do
    tries=$((tries + 1))
    [ $tries -lt 100 ] || fail "Ctrl+Z did not stop the process group"
    sleep 0.1
  done
  [ "$(stty -g <"$tty")" = "$(cat "$RUN/before")" ] ||
    fail "modes not put back while suspended"
  wait_until_gone "$TITLE_BAR"
  kill -CONT "-$group"
  wait_for "$TITLE_BAR" 2
  send C-c
  expect_exit 130
}

scenario_break_key_stops_the_calling_script() {
  # As the terminal's own interrupt would: the whole job ends, the rest of
  # the script and the loop's second round do not run.
  start_in_tmux sh -c 'for round in 1 2; do
      echo "$round" >>rounds; "$0"; done; echo after >>rounds' "$STARTUP"
  wait_for "$TITLE_BAR" 2
  send C-c
  expect_exit 130
  [ "$(cat "$RUN/rounds")" = 1 ] ||
    fail "the script ran on: $(tr '\n' ' ' <"$RUN/rounds")"
}

# The number of signal $1 (a name without SIG).
signal_number() {
  perl -MConfig -e 'my @names = split " ", $Config{sig_name};
    my @numbers = split " ", $Config{sig_num};
    for (0 .. $#names) { print $numbers[$_] if $names[$_] eq $ARGV[0] }' "$1"
}

# The terminal as it was before the run: the modes (stty -g), the normal
# screen, the cursor shown.
expect_terminal_put_back() {
  expect_modes_restored
  wait_until "still on the alternate screen" pane_flag_is alternate_on 0
  wait_until "the cursor is hidden" pane_flag_is cursor_flag 1
}
pane_flag_is() {
  [ "$(tmux -L "$SOCKET" display -p -t e2e "#{$1}")" = "$2" ]
}

# $SIGNAL (a name without SIG) at a page: the terminal is put back, then
# the program ends by that signal.
scenario_ending_signal_at_a_page() {
  start_in_tmux "$STARTUP"
  wait_for_page "$TRADEMARKS"
  perl -e 'kill $ARGV[0], $ARGV[1] or exit 1' "$SIGNAL" "$(cat "$RUN/pid")" ||
    fail "cannot send SIG$SIGNAL"
  expect_exit $((128 + $(signal_number "$SIGNAL")))
  expect_terminal_put_back
}

scenario_signal_storm_with_a_terminate() {
  start_in_tmux "$STARTUP"
  wait_for_page "$TRADEMARKS"
  # Window changes as fast as they go, a SIGTERM among them, and more
  # until the program has ended (for 20 s at most).
  perl -MTime::HiRes=time -e '
    my ($pid, $sent, $start) = ($ARGV[0], 0, time);
    while (kill 0, $pid) {
      kill "WINCH", $pid;
      kill "TERM", $pid if ++$sent == 20000;
      exit 1 if time - $start > 20;
    }' "$(cat "$RUN/pid")" || fail "the program ran on through the storm"
  expect_exit 143
  expect_terminal_put_back
}

scenario_stops_and_continues_are_not_kept() {
  start_in_tmux "$STARTUP"
  wait_for_page "$TRADEMARKS"
  pid=$(cat "$RUN/pid")
  # Each continue right after its stop, a millisecond to the next pair.
  perl -MTime::HiRes=sleep -e '
    for (1 .. 300) { kill "TSTP", $ARGV[0]; kill "CONT", $ARGV[0] }' \
    "$pid"
  # Every stop was answered: the program runs and shows its page.
  sleep 1
  ps -o stat= -p "$pid" | grep -q T && fail "the program stayed stopped"
  wait_for_page "$TRADEMARKS"
  send Space
  wait_for_page "$LIABILITY"
  kill -TERM "$pid"
  expect_exit 143
}

scenario_continue_after_an_outside_stop_takes_the_terminal_again() {
  start_in_tmux "$STARTUP"
  wait_for_page "$TRADEMARKS"
  tty=$(tmux -L "$SOCKET" display -p -t e2e '#{pane_tty}')
  pid=$(cat "$RUN/pid")
  # Stopped where it cannot act, and its modes changed meanwhile, as a
  # shell puts back its own.
  kill -STOP "$pid"
  stty "$(cat "$RUN/before")" <"$tty"
  kill -CONT "$pid"
  wait_until "raw mode not taken again" modes_differ_from_before "$tty"
  send Space
  wait_for_page "$LIABILITY"
  kill -TERM "$pid"
  expect_exit 143
}
modes_differ_from_before() {
  [ "$(stty -g <"$1")" != "$(cat "$RUN/before")" ]
}

# Under strace, to the first page and out by the break key: the modes read
# once (by the check that the input is a terminal), set in one call each
# (raw, then back), and one terminal opened anew for input and output.
scenario_terminal_modes_read_once_and_opened_once() {
  skip_without strace
  start_in_tmux strace -o "$RUN/calls" -e trace=ioctl,open,openat "$STARTUP"
  wait_for_page "$TRADEMARKS"
  send C-c
  expect_exit 130
  calls="$(grep -c TCGETS "$RUN/calls") reads, \
$(grep -c TCSETS "$RUN/calls") sets, \
$(grep -c '"/proc/self/fd/' "$RUN/calls") opens"
  [ "$calls" = "1 reads, 2 sets, 1 opens" ] || fail "$calls"
}

# No descriptor left once the terminal is open: one serves input and
# output, which are the same terminal.
scenario_descriptor_limit_still_puts_the_terminal_back() {
  if [ -n "${SANITIZED:-}" ]; then
    echo "SKIPPED: the sanitizers' run-time opens descriptors of its own"
    exit $SKIPPED
  fi
  start_in_tmux sh -c 'ulimit -n 4 && exec "$0"' "$STARTUP"
  wait_for "$TITLE_BAR" 2
  kill -TERM "$(cat "$RUN/pid")"
  expect_exit 143
  expect_terminal_put_back
}

# With no descriptor left to open the terminal, the program says that,
# not that its input and output are no terminal. The input comes by the
# terminal's other name, /dev/tty, so that input and output take one
# descriptor each and the limit leaves one (a limit that leaves none would
# not let the dynamic loader start the program).
scenario_no_descriptor_left_gets_a_message() {
  if [ -n "${SANITIZED:-}" ]; then
    echo "SKIPPED: the sanitizers' run-time opens descriptors of its own"
    exit $SKIPPED
  fi
  start_in_tmux sh -c 'exec </dev/tty && ulimit -n 4 && exec "$0"' "$STARTUP"
  status=$(wait_for_exit)
  [ "$status" = 2 ] || fail "exit status $status with no descriptor left"
  grep -qF "cannot open the terminal: Too many open files" "$RUN/stderr" ||
    fail "no message: $(cat "$RUN/stderr")"
  expect_modes_restored
}

# $SIGNAL while the terminal reads nothing (its tmux server stopped) and
# the program has more to write than the terminal's buffer holds: the
# program still ends by it, and the terminal is put back once it reads.
scenario_ending_signal_while_the_terminal_reads_nothing() {
  start_in_tmux "$STARTUP"
  wait_for_page "$TRADEMARKS"
  pid=$(cat "$RUN/pid")
  server=$(tmux -L "$SOCKET" display -p '#{pid}')
  trap 'kill -CONT "$server"; tmux -L "$SOCKET" kill-server 2>/dev/null;
    rm -rf "$RUN"' EXIT
  kill -STOP "$server"
  # Each window change redraws the whole screen (at most one per 20 ms).
  perl -MTime::HiRes=sleep -e '
    for (1 .. 100) { kill "WINCH", $ARGV[0]; sleep 0.021 }
    kill $ARGV[1], $ARGV[0];
    for (1 .. 100) { exit 0 unless kill 0, $ARGV[0]; sleep 0.1 }
    exit 1' "$pid" "$SIGNAL"
  ended=$?
  kill -CONT "$server"
  [ "$ended" = 0 ] || fail "SIG$SIGNAL not acted on while the terminal reads nothing"
  expect_exit $((128 + $(signal_number "$SIGNAL")))
  expect_terminal_put_back
}

scenario_key_burst_and_bad_input_show_nothing() {
  start_in_tmux "$STARTUP"
  wait_for_page "$TRADEMARKS"
  before=$(screen_text)
  # Thousands of keys (the keyboard buffer drops what it cannot hold), then
  # unknown and malformed sequences and invalid UTF-8.
  send -l "$(printf 'x%.0s' $(seq 3000))"
  send -H 1b 5b 31 3b 32 3b 33 3b 39 39 58 1b 5b 3f 32 30 32 36 24 79 \
    ff fe c3 28 ed a0 80 1b 4f 5a e2 82 ac
  sleep 0.5
  [ "$(screen_text)" = "$before" ] || fail "the screen changed"
  send Space
  wait_for_page "$LIABILITY"
  send C-c
  status=$(wait_for_exit)
  [ "$status" = 130 ] || fail "exit status $status"
}

scenario_crash_signal_puts_the_terminal_back() {
  start_in_tmux "$STARTUP"
  wait_for "$TITLE_BAR" 2
  kill -SEGV "$(cat "$RUN/pid")"
  expect_exit 139
  wait_until_gone "$TITLE_BAR"
}

# Whether `text` is on screen, rows that the terminal wrapped joined.
wrapped_on_screen() {
  tmux -L "$SOCKET" capture-pane -p -J -t e2e | grep -qF -- "$1"
}

scenario_small_terminal_stands_still() {
  COLUMNS_WANTED=80 ROWS_WANTED=24 start_in_tmux "$STARTUP"
  wait_for "Make the window at least 80x25 (now 80x24),"
  wait_for "or press Ctrl+C to end."
  # Longer than the title's pause before the version window.
  sleep 3
  tmux -L "$SOCKET" resize-window -t e2e -x 80 -y 25
  wait_for "$TITLE_BAR" 2
  # The run goes on where it stood: the version window is still to come.
  on_screen "$VERSION" && fail "the version window came at once"
  wait_for "$VERSION"
  tmux -L "$SOCKET" resize-window -t e2e -x 60 -y 20
  wait_for "Make the window at least 80x25 (now 60x20),"
  # Narrower than the message: it wraps, and nothing of it is lost.
  tmux -L "$SOCKET" resize-window -t e2e -x 30 -y 10
  wait_until "the message is not whole in 30 columns" wrapped_on_screen \
    "Make the window at least 80x25 (now 30x10),"
  wrapped_on_screen "or press Ctrl+C to end." || fail "no way out shown"
  send C-c
  expect_exit 130
}

scenario_no_alternate_screen_leaves_a_clean_screen() {
  echo "set-option -gw alternate-screen off" >"$RUN/tmux.conf"
  TMUX_CONFIG="$RUN/tmux.conf" start_in_tmux "$STARTUP"
  wait_for "$TITLE_BAR" 2
  send C-c
  expect_exit 130
  [ -z "$(screen_text | tr -d ' \n')" ] || fail "the last picture stayed"
  position=$(tmux -L "$SOCKET" display -p -t e2e '#{cursor_x},#{cursor_y}')
  [ "$position" = "0,0" ] || fail "the cursor is at $position, not home"
}

# The title and the version window with no colour at all, as on a
# monochrome display: intensity for the title's bright cells, reverse video
# for the version window's black on grey.
expect_monochrome_display() {
  wait_for "$TITLE_BAR_GLYPHS" 2
  expect_monochrome_look 1
  wait_for "$VERSION"
  expect_monochrome_look 7
  send C-c
  wait_for_exit >/dev/null
}

scenario_monochrome_adapter() {
  EXTRA_ENV="PC_ADAPTER=monochrome" start_in_tmux "$STARTUP" /M
  expect_monochrome_display
}

scenario_no_color_shows_the_monochrome_display() {
  EXTRA_ENV="NO_COLOR=1" start_in_tmux "$STARTUP"
  expect_monochrome_display
}

scenario_dumb_terminal_gets_a_message() {
  EXTRA_ENV="TERM=dumb" start_in_tmux "$STARTUP"
  status=$(wait_for_exit)
  [ "$status" = 2 ] || fail "exit status $status on a dumb terminal"
  grep -qF "(TERM=dumb) cannot place the cursor" "$RUN/stderr" ||
    fail "no message: $(cat "$RUN/stderr")"
  [ -z "$(screen_text | tr -d ' \n')" ] || fail "wrote to the terminal"
  expect_modes_restored
}

# Usage and version need no terminal; anything else on the command line
# is the program's own and needs one.
scenario_usage_and_version_need_no_terminal() {
  for program in "$STARTUP" "$MENU_MODULE"; do
    for switch in --help -h /? --version; do
      "$program" "$switch" </dev/null >"$RUN/out" 2>"$RUN/err"
      status=$?
      [ "$status" = 0 ] || fail "$switch: exit status $status"
      [ ! -s "$RUN/err" ] || fail "$switch: $(cat "$RUN/err")"
      case $switch in
        --version) expected="ZIBEK DOS Training Course" ;;
        *) expected="Usage: $(basename "$program")" ;;
      esac
      grep -qF "$expected" "$RUN/out" ||
        fail "$switch: no \"$expected\" in: $(cat "$RUN/out")"
    done
  done
  grep -qF "Version 1.2" "$RUN/out" && fail "the stand-in has the course's version"
  "$STARTUP" --version | grep -qF "Version 1.2" || fail "no version"
  for line in /M "--help /M" -help; do
    "$STARTUP" $line </dev/null >/dev/null 2>"$RUN/err"
    status=$?
    [ "$status" = 2 ] || fail "$line: exit status $status without a terminal"
  done
  # A switch counts only as the one argument, an empty one beside it too.
  for switch in --help -h /? --version; do
    "$STARTUP" '' "$switch" </dev/null >/dev/null 2>&1
    status=$?
    [ "$status" = 2 ] || fail "'' $switch: exit status $status without a terminal"
    "$STARTUP" "$switch" '' </dev/null >/dev/null 2>&1
    status=$?
    [ "$status" = 2 ] || fail "$switch '': exit status $status without a terminal"
  done
}

# The screen has SGR attribute $1 (1 bold, 4 underline, 7 reverse) and no
# colour, basic, bright, 256 or 24-bit.
expect_monochrome_look() {
  screen=$(tmux -L "$SOCKET" capture-pane -e -p -t e2e)
  esc=$(printf '\033')
  printf '%s' "$screen" |
    grep -qE "$esc\[([0-9]*;)*(3[0-8]|4[0-8]|9[0-7]|10[0-7])[;m]" &&
    fail "colours on a monochrome display"
  printf '%s' "$screen" | grep -qE "$esc\[([0-9]*;)*$1[;m]" ||
    fail "no SGR $1 on the monochrome display"
}

scenario_not_a_terminal() {
  "$STARTUP" </dev/null >"$RUN/out" 2>"$RUN/err"
  status=$?
  [ "$status" = 2 ] || fail "exit status $status without a terminal"
  [ ! -s "$RUN/out" ] || fail "wrote to a non-terminal: $(cat -v "$RUN/out")"
  grep -q "must be a terminal" "$RUN/err" || fail "no message: $(cat "$RUN/err")"
  # The program's name, as it was started, is shown escaped.
  perl -e 'exec { $ARGV[0] } "x\e]2;T\a"' "$STARTUP" </dev/null 2>"$RUN/err"
  grep -qF 'x\x1B]2;T\x07: standard input and output must be a terminal' \
    "$RUN/err" || fail "message: $(cat -v "$RUN/err")"
}

make_run_folder
# The scenarios are the functions named scenario_*; CMake lists which run.
command -v "scenario_$SCENARIO" >/dev/null ||
  { echo "unknown scenario $SCENARIO"; exit 2; }
"scenario_$SCENARIO"
echo "PASSED: $SCENARIO${SIGNAL:+ SIG$SIGNAL}"
