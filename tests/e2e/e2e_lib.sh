# Helpers of the end-to-end tests: the program in a tmux pane of 80x25,
# read back with capture-pane, and an X server for the tests on X terminals.
# Sourced by the test scripts.

# CTest's SKIP_RETURN_CODE.
SKIPPED=77

# What the program and the stand-in module show.
# The title's frame: the top bar starts row 2 in white blocks on blue
# between half blocks. A colour terminal is given the full blocks as blanks
# of their colour, a monochrome display the glyphs.
TITLE_BAR="▐                                                                              ▌"
TITLE_BAR_GLYPHS="▐██████████████████████████████████████████████████████████████████████████████▌"
VERSION="Version 1.2"
TRADEMARKS="TRADEMARK ACKNOWLEDGEMENTS"
LIABILITY="LIMITATION OF LIABILITY"
LICENSE="LICENSE AGREEMENT"
PROMPT="<Press [SPACE] To Go On>"
# The stand-in's row of the colour set's ExtraColor1, in its window of the
# values it received.
MODULE_VALUES="ExtraColor1           14"
MODULE_ROW=17

# Skips the test, naming the tool and its Debian package, unless every
# tool given is installed.
skip_without() {
  for tool in "$@"; do
    if ! command -v "$tool" >/dev/null 2>&1; then
      case $tool in
      Xvfb) package=xvfb ;;
      dpkg-deb) package=dpkg ;;
      perl) package=perl-base ;;
      prlimit) package=util-linux ;;
      readelf) package=binutils ;;
      *) package=$tool ;;
      esac
      echo "SKIPPED: $tool is not installed (Debian: $package)"
      exit $SKIPPED
    fi
  done
}

# SCREEN_SHOWN is set by a test whose screen_text reads another terminal.
fail() {
  echo "FAILED: $*"
  if [ -n "${SOCKET:-}${SCREEN_SHOWN:-}" ]; then
    echo "--- screen:"
    screen_text 2>/dev/null
  fi
  exit 1
}

# A folder of its own for one test, removed on exit with the tmux server.
make_run_folder() {
  RUN=$(mktemp -d)
  SOCKET="e2e-$$"
  trap 'tmux -L "$SOCKET" kill-server 2>/dev/null; rm -rf "$RUN"' EXIT
}

# Starts `program arguments...` in a pane of COLUMNS_WANTED x ROWS_WANTED
# (80x25 unless set) in $RUN, with tmux's configuration TMUX_CONFIG (none
# unless set), as a shell starts a job: in a foreground process group of
# its own, which job control may stop (a group whose parent is outside the
# session ignores SIGTSTP) and which the break key may end without ending
# the pane's script. The pane records the terminal modes before and after
# the run (stty -g), the program's exit status and process id (also its
# process group's), and its standard error.
start_in_tmux() {
  cat >"$RUN/pane.sh" <<'SCRIPT'
stty -g >before
# The program is named apart from its arguments, so that perl never hands a
# lone argument to the shell, which would split it at blanks.
perl -MPOSIX -e '$SIG{TTOU} = "IGNORE"; setpgid(0, 0);
  tcsetpgrp(0, getpgrp()); $SIG{TTOU} = "DEFAULT";
  open(my $f, ">", "pid"); print $f "$$\n"; close $f;
  exec { $ARGV[0] } @ARGV' "$@" 2>stderr
echo $? >status
stty -g >after
exec sleep 600
SCRIPT
  tmux -L "$SOCKET" -f "${TMUX_CONFIG:-/dev/null}" new-session -d -s e2e -c "$RUN" \
    -x "${COLUMNS_WANTED:-80}" -y "${ROWS_WANTED:-25}" \
    env -u COLORTERM LANG=C.UTF-8 LC_ALL=C.UTF-8 ${EXTRA_ENV:-} \
    sh "$RUN/pane.sh" "$@" || fail "tmux did not start"
  tmux -L "$SOCKET" set-option -g window-size manual >/dev/null
}

# Ends the tmux server of an earlier run, if any, and forgets that run's
# terminal modes, so that the next start_in_tmux runs afresh in $RUN.
restart_tmux() {
  tmux -L "$SOCKET" kill-server 2>/dev/null
  rm -f "$RUN/after"
}

# The tests on other terminals define their own screen_text.
screen_text() { tmux -L "$SOCKET" capture-pane -p -t e2e; }
row_text() { screen_text | sed -n "${1}p"; }

# A page is ready for its key once its last text, the prompt on its bottom
# frame line, is on screen: keys typed before that are thrown away.
wait_for_page() {
  wait_for "$1"
  wait_for "$PROMPT" 24
}

# Runs `command arguments...` until it succeeds, for about 15 s, then
# fails with the message `what`.
wait_until() {
  what=$1
  shift
  attempts=0
  while [ $attempts -lt 150 ]; do
    "$@" && return 0
    attempts=$((attempts + 1))
    sleep 0.1
  done
  fail "$what"
}

# Whether `text` is on screen (on row `row` when given).
on_screen() {
  if [ -n "${2:-}" ]; then
    row_text "$2" | grep -qF -- "$1"
  else
    screen_text | grep -qF -- "$1"
  fi
}
off_screen() { ! on_screen "$1"; }

# Waits until `text` is on screen (on row `row` when given).
wait_for() {
  wait_until "\"$1\" did not appear${2:+ on row $2}" on_screen "$1" "${2:-}"
}

wait_until_gone() { wait_until "\"$1\" stayed on screen" off_screen "$1"; }

# Waits for the program to end; prints its exit status.
wait_for_exit() {
  tries=0
  while [ ! -s "$RUN/after" ] && [ $tries -lt 150 ]; do
    tries=$((tries + 1))
    sleep 0.1
  done
  [ -s "$RUN/after" ] || fail "the program did not end"
  cat "$RUN/status"
}

expect_modes_restored() {
  cmp -s "$RUN/before" "$RUN/after" ||
    fail "terminal modes changed: $(cat "$RUN/before") -> $(cat "$RUN/after")"
}

# The program ends with status $1 and the terminal modes as they were.
expect_exit() {
  status=$(wait_for_exit)
  [ "$status" = "$1" ] || fail "exit status $status, not $1"
  expect_modes_restored
}

send() { tmux -L "$SOCKET" send-keys -t e2e "$@"; }

# The colours and character of a cell, as "FG BG CHAR" with the SGR numbers
# of the 16 colours (30-37 and 90-97 foreground, 40-47 and 100-107
# background; the 256-colour entries of the PC's colours as the numbers of
# the colours they stand for); a blank shows no foreground: "-".
cell() {
  tmux -L "$SOCKET" capture-pane -e -p -t e2e -S $(($1 - 1)) -E $(($1 - 1)) |
    perl -CSD -ne '
      my $col = '"$2"'; my ($fg, $bg) = ("default", "default"); my $c = 0;
      my @pc = (16, 19, 34, 37, 124, 127, 130, 248,
                240, 63, 83, 87, 203, 207, 227, 231);
      my @ansi = (0, 4, 2, 6, 1, 5, 3, 7);
      my %sgr;
      for my $i (0 .. 15) { $sgr{$pc[$i]} = $ansi[$i & 7] + ($i & 8 ? 60 : 0) }
      chomp; my $line = $_;
      while (length $line) {
        if ($line =~ s/^\e\[([0-9;]*)m//) {
          my @p = split /;/, ($1 eq "" ? "0" : $1);
          while (@p) {
            my $p = shift @p;
            if (($p == 38 || $p == 48) && @p >= 2 && $p[0] == 5) {
              my $n = $p[1]; splice @p, 0, 2;
              my $v = exists $sgr{$n} ? $sgr{$n} : "256:$n";
              if ($p == 38) { $fg = $v =~ /^\d+$/ ? 30 + $v : $v }
              else { $bg = $v =~ /^\d+$/ ? 40 + $v : $v }
            }
            elsif ($p == 0) { ($fg, $bg) = ("default", "default") }
            elsif (($p >= 30 && $p <= 37) || ($p >= 90 && $p <= 97)) { $fg = $p }
            elsif (($p >= 40 && $p <= 47) || ($p >= 100 && $p <= 107)) { $bg = $p }
            elsif ($p == 39) { $fg = "default" }
            elsif ($p == 49) { $bg = "default" }
          }
          next;
        }
        next if $line =~ s/^\e\[[0-9;]*[A-Za-z]//;
        my $ch = substr($line, 0, 1, "");
        if (++$c == $col) { print(($ch eq " " ? "-" : $fg), " $bg $ch\n"); exit }
      }
      print "- $bg  \n";'
}

expect_cell() {
  got=$(cell "$1" "$2")
  [ "$got" = "$3" ] || fail "cell $1,$2 is \"$got\", expected \"$3\""
}

# A test in an X terminal: a folder of its own in $RUN, removed on exit
# together with the terminal ($TERMINAL_PID) and the X server ($XVFB_PID)
# when they were started.
begin_x_test() {
  RUN=$(mktemp -d)
  XVFB_PID=
  TERMINAL_PID=
  trap end_x_test EXIT
}
end_x_test() {
  [ -n "$TERMINAL_PID" ] && kill "$TERMINAL_PID" 2>/dev/null
  [ -n "$XVFB_PID" ] && kill "$XVFB_PID" 2>/dev/null
  rm -rf "$RUN"
}

# An X server of its own on a free display, in $RUN; XVFB_PID is for the
# caller's clean-up. -noreset: without it the server resets, and forgets
# the locks, whenever its last client goes.
start_xvfb() {
  Xvfb -displayfd 3 -noreset -screen 0 1280x1024x24 3>"$RUN/display" 2>"$RUN/xvfb.log" &
  XVFB_PID=$!
  tries=0
  while [ ! -s "$RUN/display" ] && [ $tries -lt 100 ]; do sleep 0.1; tries=$((tries + 1)); done
  [ -s "$RUN/display" ] || fail "Xvfb did not start: $(cat "$RUN/xvfb.log")"
  DISPLAY=":$(cat "$RUN/display")"
  export DISPLAY
}

window_found() {
  window=$(xdotool search --onlyvisible "$@" 2>/dev/null | head -n 1)
  [ -n "$window" ]
}

# Gives the keyboard focus to the window that `xdotool search` finds with
# the given options, e.g. --class NAME, waiting for it to be mapped: a
# window not yet mapped cannot take the focus.
focus_window() {
  wait_until "no window ($*) appeared" window_found "$@"
  xdotool windowfocus --sync "$window" || fail "cannot focus the window ($*)"
}

# Packs the Debian packages with cpack $1 from the configuration $2 into
# the folder $3: the course's in COURSE_DEB, the kit's in KIT_DEB.
pack_debian_packages() {
  packages=$3
  "$1" --config "$2" -G DEB -B "$packages" >"$packages/cpack.log" 2>&1 ||
    fail "cpack: $(cat "$packages/cpack.log")"
  if grep -qi 'warning' "$packages/cpack.log"; then
    fail "cpack warns: $(cat "$packages/cpack.log")"
  fi
  COURSE_DEB=$(ls "$packages"/zibek-course_*.deb 2>/dev/null)
  KIT_DEB=$(ls "$packages"/zibek-course-dev_*.deb 2>/dev/null)
  [ -f "$COURSE_DEB" ] && [ -f "$KIT_DEB" ] ||
    fail "not the two packages: $(cat "$packages/cpack.log")"
}

# The course installed under prefix $1: stripped programs, the command's
# manual page with every item of its usage text, and documents whose
# relative links all lead to installed files.
expect_installed_course() {
  prefix=$1
  for program in "$prefix"/libexec/zibek-course/*; do
    [ -L "$program" ] && continue
    if readelf -S "$program" | grep -qE '\.symtab|\.debug_'; then
      fail "$program is not stripped"
    fi
  done
  manual="$prefix/share/man/man1/zibek-course.1.gz"
  [ -f "$manual" ] || fail "no manual page $manual"
  if command -v man >/dev/null 2>&1; then
    page=$(MANWIDTH=80 man -l "$manual" 2>&1) || fail "man: $page"
    "$prefix/bin/zibek-course" --help | sed -n 's/^  \([^ ][^ ]*\( [^ ][^ ]*\)*\)  .*/\1/p' |
      while IFS= read -r term; do
        printf '%s\n' "$page" | grep -qF -- "$term" ||
          fail "the manual page has no \"$term\": $page"
      done || exit 1
  fi
  docs="$prefix/share/doc/zibek-course"
  for document in "$docs"/*.md "$docs"/docs/*.md "$docs"/bench/*.md \
    "$docs"/bench/*/*.md; do
    folder=$(dirname "$document")
    grep -o '](\([^)]*\))' "$document" | sed 's/^](\(.*\))$/\1/' |
      grep -vE '^(https?:|#)' | sed 's/#.*//' | while IFS= read -r link; do
        [ -e "$folder/$link" ] ||
          fail "${document#"$docs"/} links to $link, which is not installed"
      done || exit 1
  done
}
