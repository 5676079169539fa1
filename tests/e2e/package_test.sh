#!/bin/sh
# The Debian packages, the course and its kit: packed from the build with
# cpack, unpacked into a root of their own, and the course's command run in tmux from another folder, through
# the whole course to the stand-in menu module.
# Usage: package_test.sh CPACK CPACK_CONFIG
set -u
. "$(dirname "$0")/e2e_lib.sh"
skip_without tmux perl dpkg-deb file
CPACK=$1
CONFIG=$2

make_run_folder
package_folder=$(mktemp -d)
trap 'tmux -L "$SOCKET" kill-server 2>/dev/null; rm -rf "$RUN" "$package_folder"' EXIT
pack_debian_packages "$CPACK" "$CONFIG" "$package_folder"
root="$package_folder/root"
# Both packages into one root, as installing the kit brings the course.
for package in "$package_folder"/*.deb; do
  dpkg-deb -x "$package" "$root" || fail "dpkg-deb cannot unpack $package"
done

# The kit in its own package: its headers, libraries, CMake package and
# guide, and none of them in the course's.
dpkg-deb -c "$COURSE_DEB" | grep -E ' \./usr/(include|lib)/|modules\.md$' &&
  fail "the course's package holds the kit's files"
kit_files=$(dpkg-deb -c "$KIT_DEB")
for file in usr/include/zibek-course/kit/kit.h \
  usr/lib/cmake/ZibekCourse/ZibekCourseConfig.cmake \
  usr/lib/zibek-course/libkit.a usr/share/doc/zibek-course/docs/modules.md; do
  printf '%s\n' "$kit_files" | grep -q " \./$file\$" ||
    fail "the kit's package has no $file"
done

# The command on PATH, the modules in the course's folder only, the license.
[ -x "$root/usr/bin/zibek-course" ] || fail "no command usr/bin/zibek-course"
[ "$(ls "$root/usr/bin")" = zibek-course ] ||
  fail "more than the command on PATH: $(ls "$root/usr/bin")"
for module in startup MENUDOS.TBC; do
  [ -x "$root/usr/libexec/zibek-course/$module" ] ||
    fail "no usr/libexec/zibek-course/$module"
done
cmp -s "$root/usr/share/doc/zibek-course/LICENSE" "$(dirname "$0")/../../LICENSE" ||
  fail "the package has no LICENSE"
dpkg-deb -f "$COURSE_DEB" Depends | grep -q libc6 || fail "no dependencies declared"
expect_installed_course "$root/usr"

# The usage text names the command the user typed.
usage=$("$root/usr/bin/zibek-course" --help | head -n 1)
[ "$usage" = "Usage: zibek-course [/M]" ] || fail "usage line: $usage"

# From $RUN, which holds no MENUDOS.TBC: the hand-over finds the module in
# the course's folder all the same.
start_in_tmux "$root/usr/bin/zibek-course"
wait_for "$TITLE_BAR" 2
wait_for_page "$TRADEMARKS"
send Escape
wait_for "$MODULE_VALUES" "$MODULE_ROW"
send q
expect_exit 0
echo "PASSED: the package installs the course and its command runs it"
