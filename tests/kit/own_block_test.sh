#!/bin/sh
# A block of a module's own layout on the terminal, between real modules:
# the sender hands over to a receiver that declares the same layout, which
# gets the values; a receiver of another layout (the stand-in's twelve
# values) is refused with failure 201, reported by the sender.
# Usage: own_block_test.sh SENDER RECEIVER OTHER_RECEIVER
set -u
. "$(dirname "$0")/../e2e/e2e_lib.sh"
skip_without tmux perl
SENDER=$1
RECEIVER=$2
OTHER=$3

make_run_folder
cp "$RECEIVER" "$RUN/RECEIVER.TBC"
start_in_tmux "$SENDER"
wait_for "Received: 7 -32768 32767"
send x
expect_exit 0

cp "$OTHER" "$RUN/RECEIVER.TBC"
restart_tmux
start_in_tmux "$SENDER"
expect_exit 1
grep -q "Failure 201: .*RECEIVER.TBC declares the shared block INT16\*12, not INT16,INT16\*2" "$RUN/stderr" ||
  fail "no report of failure 201: $(cat "$RUN/stderr")"
echo "PASSED: a block of its own goes only to a module of its layout"
