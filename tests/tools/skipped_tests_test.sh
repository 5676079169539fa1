#!/bin/sh
# The summary of `make test` (tools/skipped_tests.cmake) on the JUnit file
# of a CTest run beside this script: each skipped test with the reason its
# output gives (its own SKIPPED: line, GoogleTest's message, else CTest's),
# also after a test whose output has an unmatched "[" and a ";", no test
# that ran, and last the command that installs the whole suite's packages.
# Usage: skipped_tests_test.sh CMAKE SOURCE_DIR
set -u
cmake=$1 source=$2
summary=$("$cmake" -P "$source/tools/skipped_tests.cmake" \
  "$source/tests/tools/skipped_tests.xml" 2>&1) || {
  echo "FAILED: $summary"
  exit 1
}
expected="Skipped, and why:
  gtest_like: needs root, to own the module
  gtest_bare: SKIP_REGULAR_EXPRESSION_MATCHED
  own: tmux is not installed

To run every test, install what the whole suite needs:"
if [ "$(printf '%s\n' "$summary" | sed '$d')" != "$expected" ]; then
  printf 'FAILED: the summary is\n%s\n' "$summary"
  exit 1
fi
install=$(printf '%s\n' "$summary" | tail -n 1)
for package in $(sed 's/#.*//' "$source/tools/test_packages.txt"); do
  case " $install " in
  *" $package "*) ;;
  *) echo "FAILED: the install command lacks $package: $install" && exit 1 ;;
  esac
done
case "$install" in
"  sudo apt-get install "*) echo "PASSED: $summary" ;;
*) echo "FAILED: the last line is no install command: $install" && exit 1 ;;
esac
