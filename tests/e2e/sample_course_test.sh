#!/bin/sh
# The sample course on the terminal, built against the installed kit
# (tools/sample_course.sh): the start-up module, Esc to its hand-over, the
# menu at its first lesson, the lesson's text in the viewer and scrolled,
# a line typed in its text field, its question answered, back at the menu
# on the next lesson; the menu's Esc, confirmed, ends the course with
# status 0.
# Usage: sample_course_test.sh SAMPLE_COURSE_FOLDER
set -u
. "$(dirname "$0")/e2e_lib.sh"
skip_without tmux perl
course=$(cd "$1" && pwd)

make_run_folder
cp "$course"/terminal/*.TBC "$RUN/"
start_in_tmux "$course/kit/libexec/zibek-course/startup"
wait_for "$TITLE_BAR" 2
send Escape

# The menu, its first lesson highlighted (red on light grey) and the rest
# in the window's colours (bright white on red), the help line on row 25.
wait_for " The course " 8
on_screen "Leave the course" 12 || fail "no way out in the menu"
wait_for "Esc Leave the course" 25
expect_cell 9 28 "31 47 T"
expect_cell 10 28 "97 41 T"

send Enter
wait_for " The keyboard " 4
on_screen "The keyboard sends the computer a code for every key you" 5 ||
  fail "the lesson's text is not wrapped to the window"
wait_for " 1-8/" 13
send End
wait_for " 7-14/14 " 13
on_screen "the introduction." 12 ||
  fail "the text's end is not at the window's end"
send Enter

# The lesson's line to type: a character taken back, Enter.
wait_for "Try it: type your name, then press Enter."
send A n n BSpace n Enter
wait_for "Hello, Ann."
send Space

wait_for "How does an arrow key arrive?"
on_screen "2 As a zero and a scan code" || fail "no numbered answers"
send 2
wait_for "Right."
on_screen "$PROMPT" || fail "no prompt to go on"
send Space

# Back at the menu, on the next lesson.
wait_for " The course " 8
wait_for "Esc Leave the course" 25
expect_cell 10 28 "31 47 T"
expect_cell 9 28 "97 41 T"
# Esc leaves the course once that is confirmed.
send Escape
wait_for "Leave the course?"
send y
expect_exit 0
echo "PASSED: the sample course runs after the start-up module, through a lesson and back to the menu on the next one"
