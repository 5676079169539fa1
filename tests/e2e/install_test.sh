#!/bin/sh
# cmake --install into a prefix of its own: the programs stripped, the
# manual page and the documents with everything they link to.
# Usage: install_test.sh CMAKE BUILD_FOLDER
set -u
. "$(dirname "$0")/e2e_lib.sh"
skip_without readelf
prefix=$(mktemp -d)
trap 'rm -rf "$prefix"' EXIT
"$1" --install "$2" --prefix "$prefix" >"$prefix/install.log" 2>&1 ||
  fail "cmake --install: $(cat "$prefix/install.log")"
expect_installed_course "$prefix"
echo "PASSED: the installed course is stripped, with its manual page and documents"
