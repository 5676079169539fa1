#!/bin/sh
# The two Debian packages, the course and its kit, as lintian judges them:
# no error and no warning (overrides carry their reasons).
# Usage: lintian_test.sh CPACK CPACK_CONFIG
set -u
. "$(dirname "$0")/e2e_lib.sh"
skip_without lintian dpkg-deb file
packages=$(mktemp -d)
trap 'rm -rf "$packages"' EXIT
pack_debian_packages "$1" "$2" "$packages"
for package in "$COURSE_DEB" "$KIT_DEB"; do
  tags=$(lintian --fail-on error,warning "$package" 2>&1) ||
    fail "lintian on ${package##*/}: $tags"
done
echo "PASSED: lintian finds no error or warning in either package"
