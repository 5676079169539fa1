#!/bin/bash
# Runs DOS commands in DOSBox on a private X display and drives it as a
# person would, with real key presses that pass through the keyboard
# interrupt.
#
#   dosbox_session.sh [--machine NAME] [--cycles auto|max|N] WORKDIR IMAGE... -- STEP...
#
# WORKDIR is mounted as C: and must hold AUTOEXEC.TXT, the DOS commands to
# run (DOSBox closes after them). One IMAGE is mounted as the floppy A:.
# With several, A: is a folder holding the files of the first, and the
# step "swap" changes them for the files of the next: DOSBox 0.74 mounts
# several images in one drive only for CD images. STEPs:
#   key KEYS     xdotool key names, e.g. space, Escape, shift+Escape, ctrl+F4
#   wait FILE    until WORKDIR/FILE exists (20 s at most)
#   ready        until the test build's READY.TXT exists, then removes it
#                (the next program of the test build writes it again)
#   dump         F12, then wait for the next DUMPn.BIN of the test build
#   dumpnew      dump until the screen differs from the previous dump (the
#                test build dumps at its next key poll or timer tick, so
#                this is the next screen the program waits on)
#   sleep SECS
#   swap         the floppy in A: becomes the next IMAGE
#   shot FILE    DOSBox's own screenshot of the emulated screen (Ctrl+F5), as
#                a PNG, into WORKDIR/FILE once it is complete
# WORKDIR/dosbox.pid gets DOSBox's process id.
# Exit status: 0 when every step was done and DOSBox closed by itself, 2
# when a wait ran out, 3 when DOSBox did not close, 77 when DOSBox, Xvfb or
# xdotool is missing.
set -u

machine=svga_s3
cycles=auto
while :; do
  case ${1:-} in
    --machine) machine=$2; shift 2 ;;
    --cycles) cycles=$2; shift 2 ;;
    *) break ;;
  esac
done
workdir=$1; shift
images=()
while [ $# -gt 0 ] && [ "$1" != -- ]; do images+=("$1"); shift; done
[ "${1:-}" = -- ] && shift

for tool in dosbox Xvfb xdotool; do
  if ! command -v $tool >/dev/null 2>&1; then
    echo "SKIP: $tool is not installed (apt-get install dosbox xvfb xdotool)" >&2
    exit 77
  fi
done

log=$workdir/session.log
: >"$log"
pids=()
cleanup() {
  for pid in "${pids[@]}"; do kill "$pid" 2>/dev/null; done
  wait 2>/dev/null
}
trap cleanup EXIT

# A display of our own; -noreset keeps SDL from failing to open it.
# Sessions started at once take turns choosing a free display number; they
# lock this script itself, so no lock file is left behind.
displayfile=$workdir/display
exec 4<"${BASH_SOURCE[0]}"
flock 4
Xvfb -displayfd 3 -noreset -screen 0 800x600x24 3>"$displayfile" 2>>"$log" 4>&- &
pids+=($!)
for _ in $(seq 200); do [ -s "$displayfile" ] && break; sleep 0.05; done
flock -u 4
exec 4>&-
if [ ! -s "$displayfile" ]; then echo "Xvfb did not start" >>"$log"; exit 2; fi
export DISPLAY=:$(cat "$displayfile")
export SDL_AUDIODRIVER=dummy

floppy=$workdir/floppy
inserted=0
insert() {
  rm -rf "$floppy"
  mkdir -p "$floppy"
  mcopy -n -i "${images[$1]}" '::*' "$floppy/"
}
if [ ${#images[@]} -gt 1 ]; then
  insert 0
  mountfloppy="mount a \"$floppy\" -t floppy"
elif [ ${#images[@]} -eq 1 ]; then
  mountfloppy="imgmount a \"${images[0]}\" -t floppy"
fi
config=$workdir/dosbox.conf
{
  printf '[sdl]\nfullscreen=false\noutput=surface\nautolock=false\n'
  printf '[dosbox]\nmachine=%s\nmemsize=16\ncaptures=%s\n' "$machine" \
    "$workdir/capture"
  printf '[cpu]\ncore=auto\ncycles=%s\n' "$cycles"
  printf '[mixer]\nnosound=true\n'
  printf '[dos]\nkeyboardlayout=none\n'
  printf '[autoexec]\nmount c "%s"\n' "$workdir"
  [ -n "${mountfloppy:-}" ] && printf '%s\n' "$mountfloppy"
  cat "$workdir/AUTOEXEC.TXT"
  printf "exit\n"
} >"$config"

# For measurements: DOSBox's process.
dosbox -conf "$config" -noconsole >>"$log" 2>&1 &
dosbox=$!
pids+=($dosbox)
echo $dosbox >"$workdir/dosbox.pid"

window=""
for _ in $(seq 200); do
  window=$(xdotool search --pid $dosbox 2>/dev/null | tail -1)
  [ -n "$window" ] && break
  sleep 0.05
done
if [ -z "$window" ]; then echo "no DOSBox window" >>"$log"; exit 2; fi

wait_for() {
  for _ in $(seq 400); do
    [ -e "$workdir/$1" ] && return 0
    kill -0 $dosbox 2>/dev/null || { [ -e "$workdir/$1" ]; return; }
    sleep 0.05
  done
  echo "timed out waiting for $1" >>"$log"
  return 1
}

dumps=0
dump() {
  dumps=$((dumps + 1))
  xdotool key --window "$window" F12 2>>"$log"
  wait_for "DUMP$dumps.BIN" || return 1
  for _ in $(seq 100); do
    [ "$(stat -c %s "$workdir/DUMP$dumps.BIN")" -ge 4000 ] && return 0
    sleep 0.02
  done
  return 1
}

# DOSBox names its screenshots after the program; the one it writes is
# the only file in the capture folder until it is moved out.
shot() {
  rm -rf "$workdir/capture"
  mkdir -p "$workdir/capture"
  xdotool key --window "$window" ctrl+F5 2>>"$log"
  for _ in $(seq 200); do
    for png in "$workdir"/capture/*.png; do
      if [ -e "$png" ] && tail -c 12 "$png" | grep -q IEND; then
        mv "$png" "$workdir/$1"
        return 0
      fi
    done
    sleep 0.02
  done
  echo "no screenshot" >>"$log"
  return 1
}

while [ $# -gt 0 ]; do
  step=$1; shift
  case $step in
    key) xdotool key --window "$window" $1 2>>"$log"; shift ;;
    wait) wait_for "$1" || exit 2; shift ;;
    ready) wait_for READY.TXT || exit 2; rm -f "$workdir/READY.TXT" ;;
    dump) dump || exit 2 ;;
    dumpnew)
      for _ in $(seq 100); do
        dump || exit 2
        [ $dumps -eq 1 ] && break
        cmp -s "$workdir/DUMP$dumps.BIN" "$workdir/DUMP$((dumps - 1)).BIN" || break
        rm -f "$workdir/DUMP$dumps.BIN"
        dumps=$((dumps - 1))
        sleep 0.2
      done ;;
    sleep) sleep "$1"; shift ;;
    swap) inserted=$((inserted + 1)); insert $inserted ;;
    shot) shot "$1" || exit 2; shift ;;
    *) echo "unknown step $step" >&2; exit 2 ;;
  esac
done

for _ in $(seq 200); do
  kill -0 $dosbox 2>/dev/null || exit 0
  sleep 0.05
done
echo "DOSBox did not close" >>"$log"
exit 3
