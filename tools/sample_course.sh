#!/bin/sh
# The sample course (examples/sample_course) as a module author builds it:
# the kit installed from BUILD into BUILD/sample_course/kit, the course
# configured and built against it in BUILD/sample_course/build, and each
# home's folder put together: terminal/ (the modules, which the installed
# start-up module runs beside it), dos/ (STARTUP.COM and the DOS modules)
# and web/ (the page with the web modules in place of the stand-in). Then
# runs the course in HOME, or only builds it (HOME "build").
# Usage: sample_course.sh BUILD [terminal|dos|web|build]
# CMAKE names cmake (cmake unless set); CMAKE_GENERATOR is cmake's own;
# WEB_PORT is the page's port (8000 unless set).
set -eu
build=$(cd "$1" && pwd)
home=${2:-terminal}
cmake=${CMAKE:-cmake}
source=$(cd "$(dirname "$0")/.." && pwd)
out=$build/sample_course

case $home in
  terminal | build) ;;
  dos) "$cmake" --build "$build" --target dos_build >/dev/null ;;
  web) "$cmake" --build "$build" --target web >/dev/null ;;
  *) echo "sample_course.sh: no home \"$home\" (terminal, dos, web or build)" >&2
     exit 2 ;;
esac

mkdir -p "$out"
"$cmake" --install "$build" --prefix "$out/kit" >"$out/install.log" ||
  { cat "$out/install.log" >&2; exit 1; }
"$cmake" -S "$source/examples/sample_course" -B "$out/build" \
  -DCMAKE_PREFIX_PATH="$out/kit" >"$out/configure.log" ||
  { cat "$out/configure.log" >&2; exit 1; }
"$cmake" --build "$out/build" >"$out/build.log" ||
  { cat "$out/build.log" >&2; exit 1; }

modules="MENUDOS.TBC LESSON1.TBC LESSON2.TBC LESSON3.TBC"
rm -rf "$out/terminal" "$out/dos" "$out/web"
mkdir -p "$out/terminal"
for module in $modules; do cp "$out/build/$module" "$out/terminal/"; done
if [ -e "$out/build/dos/MENUDOS.TBC" ] && [ -e "$build/dos/STARTUP.COM" ]; then
  mkdir -p "$out/dos"
  cp "$build/dos/STARTUP.COM" "$out/dos/"
  for module in $modules; do cp "$out/build/dos/$module" "$out/dos/"; done
fi
if [ -e "$out/kit/lib/cmake/ZibekCourse/web.cmake" ] && [ -e "$build/web/startup.wasm" ]; then
  "$cmake" --build "$out/build" --target course_menu_web lesson1_web \
    lesson2_web lesson3_web >>"$out/build.log" ||
    { cat "$out/build.log" >&2; exit 1; }
  mkdir -p "$out/web"
  cp -R "$build/web/." "$out/web/"
  for module in $modules; do cp "$out/build/web/$module" "$out/web/"; done
fi

missing() {
  echo "sample_course.sh: this build has no $1 home ($2)" >&2
  exit 1
}
case $home in
  build) ;;
  terminal)
    cd "$out/terminal"
    exec "$out/kit/libexec/zibek-course/startup" ;;
  dos)
    [ -d "$out/dos" ] || missing DOS "no DOS toolchain"
    exec dosbox -c "mount c \"$out/dos\"" -c "c:" -c "startup" ;;
  web)
    [ -d "$out/web" ] || missing web "no web toolchain"
    exec python3 "$source/tools/serve_web.py" "$out/web" "${WEB_PORT:-8000}" ;;
esac
