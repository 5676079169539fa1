#!/bin/sh
# The end-to-end scripts and the programs run from a folder whose path holds
# blanks, as from a checkout under such a path; the tests' own folders
# (mktemp) are made under it too.
# Usage: blank_paths_test.sh STARTUP MENU_MODULE
set -u
here=$(dirname "$0")
. "$here/e2e_lib.sh"
skip_without tmux perl

root=$(mktemp -d)
trap 'rm -rf "$root"' EXIT
folder="$root/a checkout with blanks"
mkdir -p "$folder/tests" "$folder/programs" "$folder/tmp"
cp "$here"/*.sh "$folder/tests/"
cp "$1" "$folder/programs/start up"
cp "$2" "$folder/programs/MENUDOS.TBC"

# A whole hand-over, and a job stopped and ended by signals.
for scenario in esc_goes_to_the_hand_over \
    terminate_and_suspend_put_the_terminal_back; do
  TMPDIR="$folder/tmp" "$folder/tests/tmux_test.sh" "$scenario" \
    "$folder/programs/start up" "$folder/programs/MENUDOS.TBC" ||
    fail "$scenario from a path with blanks"
done
echo "PASSED: the scripts run from a path with blanks"
