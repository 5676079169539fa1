#!/bin/sh
# The sample course (examples/sample_course) as a module author builds it:
# the kit installed from BUILD into BUILD/sample_course/kit, the course
# configured and built against it in BUILD/sample_course/build, whose dos/
# and web/ folders hold each home's modules beside the installed
# STARTUP.COM and page, and the terminal's modules put in
# BUILD/sample_course/terminal. Then runs the course in HOME, or only
# builds it (HOME "build").
# Usage: sample_course.sh BUILD [terminal|dos|web|build]
# CMAKE names cmake (cmake unless set); CMAKE_GENERATOR is cmake's own;
# WEB_PORT is the page's port (8000 unless set).
set -eu
build=$(cd "$1" && pwd)
home=${2:-terminal}
cmake=${CMAKE:-cmake}
source=$(cd "$(dirname "$0")/.." && pwd)
out=$build/sample_course
course=$out/build

case $home in
  terminal | dos | web | build) ;;
  *) echo "sample_course.sh: no home \"$home\" (terminal, dos, web or build)" >&2
     exit 2 ;;
esac

# Runs a step with its output in LOG, shown only when it fails.
quietly() {
  log=$1
  shift
  "$@" >"$log" 2>&1 || { cat "$log" >&2; exit 1; }
}
mkdir -p "$out"
quietly "$out/install.log" "$cmake" --install "$build" --prefix "$out/kit"
quietly "$out/configure.log" "$cmake" -S "$source/examples/sample_course" \
  -B "$course" -DCMAKE_PREFIX_PATH="$out/kit"
quietly "$out/build.log" "$cmake" --build "$course"
rm -rf "$out/terminal"
mkdir -p "$out/terminal"
cp "$course"/*.TBC "$out/terminal/"

# A home the installed kit lacks (its build had not its toolchain).
missing() {
  echo "sample_course.sh: the kit has no $1 home; $(grep 'ZibekCourse:' "$out/configure.log")" >&2
  exit 1
}
case $home in
  build) ;;
  terminal)
    cd "$out/terminal"
    exec "$out/kit/libexec/zibek-course/startup" ;;
  dos)
    [ -e "$course/dos/STARTUP.COM" ] || missing DOS
    exec dosbox -c "mount c \"$course/dos\"" -c "c:" -c "startup" ;;
  web)
    [ -e "$course/web/index.html" ] || missing web
    exec python3 "$source/tools/serve_web.py" "$course/web" "${WEB_PORT:-8000}" ;;
esac
