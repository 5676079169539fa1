#!/bin/sh
# The module kit from outside the tree: installed with cmake --install into
# a prefix of its own, the example module configured and built against it
# (find_package(ZibekCourse), course_module()), for the terminal and, where
# the kit has them, DOS and the web; the terminal's started by the
# installed start-up module's hand-over in tmux: its window in the colours
# handed over, the twelve values it received, then its chain on to the
# lesson with a block of their own layout, the lesson's window in the
# colours that block carries, its end on a key; and a lesson of another
# layout refused.
# Usage: kit_test.sh CMAKE BUILD_FOLDER GENERATOR
set -u
. "$(dirname "$0")/e2e_lib.sh"
skip_without tmux perl readelf
CMAKE=$1
BUILD=$2
GENERATOR=$3
example="$(dirname "$0")/../../examples/next_module"

make_run_folder
kit=$(mktemp -d)
trap 'tmux -L "$SOCKET" kill-server 2>/dev/null; rm -rf "$RUN" "$kit"' EXIT
"$CMAKE" --install "$BUILD" --prefix "$kit/prefix" >"$kit/install.log" 2>&1 ||
  fail "cmake --install: $(cat "$kit/install.log")"
"$CMAKE" -S "$example" -B "$kit/module" -G "$GENERATOR" \
  -DCMAKE_PREFIX_PATH="$kit/prefix" >"$kit/configure.log" 2>&1 ||
  fail "configuring the module: $(cat "$kit/configure.log")"
grep -q "ZibekCourse: course_module() builds modules for the terminal" \
  "$kit/configure.log" || fail "no word of the homes built: $(cat "$kit/configure.log")"
"$CMAKE" --build "$kit/module" >"$kit/build.log" 2>&1 ||
  fail "building the module: $(cat "$kit/build.log")"
[ -x "$kit/module/MENUDOS.TBC" ] || fail "no MENUDOS.TBC: $(cat "$kit/build.log")"
[ -x "$kit/module/LESSON.TBC" ] || fail "no LESSON.TBC: $(cat "$kit/build.log")"
# The DOS form, where the kit has its DOS objects (a build with g++, ld and
# objcopy): a .COM image that starts with the module signature.
if [ -e "$kit/prefix/lib/cmake/ZibekCourse/ZibekCourseDosTargets.cmake" ]; then
  signature=$(head -c 30 "$kit/module/dos/MENUDOS.TBC" | od -An -tx1 -N2 | tr -d ' ')
  [ "$signature" = eb1c ] || fail "the DOS module starts with $signature"
  head -c 30 "$kit/module/dos/MENUDOS.TBC" | tail -c 28 |
    grep -qx "CHAIN-SHARED-BLOCK:INT16\*12;" || fail "no declaration in the DOS module"
  cmp -s "$kit/module/dos/STARTUP.COM" "$BUILD/dos/STARTUP.COM" ||
    fail "the DOS start-up module is not beside the DOS modules"
  signature=$(od -An -tx1 -N2 "$kit/module/dos/LESSON.TBC" | tr -d ' ')
  [ "$signature" = eb21 ] || fail "the DOS lesson starts with $signature"
  head -c 35 "$kit/module/dos/LESSON.TBC" | tail -c 33 |
    grep -qx "CHAIN-SHARED-BLOCK:INT16,INT16\*2;" || fail "no declaration in the DOS lesson"
fi

# The web form, where the kit has its web objects (a build that built the
# page): a WebAssembly module with its declaration section, in the default
# build, beside the installed page.
if [ -e "$kit/prefix/lib/cmake/ZibekCourse/web_program.cmake" ]; then
  for file in index.html startup.wasm sw.js; do
    cmp -s "$kit/module/web/$file" "$BUILD/web/$file" ||
      fail "the page's $file is not beside the web modules"
  done
  for module in MENUDOS.TBC:'INT16\*12' LESSON.TBC:'INT16,INT16\*2'; do
    wasm="$kit/module/web/${module%%:*}"
    [ "$(head -c 4 "$wasm" | od -An -tx1 | tr -d ' ')" = 0061736d ] ||
      fail "the web module $wasm is no WebAssembly module"
    grep -q chain_shared_block "$wasm" && grep -q "CHAIN-SHARED-BLOCK:${module#*:};" "$wasm" ||
      fail "no declaration section in the web module $wasm"
  done
fi

# Runs the course up to the next module's prompt to go on, and goes on.
run_to_the_lesson() {
  start_in_tmux "$kit/prefix/libexec/zibek-course/startup"
  wait_for "$TITLE_BAR" 2
  send Escape
  wait_for "Handed over: 19795 1 1 15 7 8 12 4 4 0 14 31" 12
  on_screen "The course's next module" 10 || fail "no heading"
  on_screen "$PROMPT" 14 || fail "no prompt to go on"
  # The window's frame in LightColor on WindowBackColor: bright white on red.
  expect_cell 9 11 "97 41 ╔"
  expect_cell 14 70 "97 41 ╝"
  send Space
}

# A module that uses the heap is refused before each home's link, with a
# message that says so.
heap="$kit/heap"
mkdir -p "$heap"
cat >"$heap/CMakeLists.txt" <<'CMAKE'
cmake_minimum_required(VERSION 3.25)
project(heap LANGUAGES CXX)
find_package(ZibekCourse REQUIRED)
course_module(heap FILE HEAP.TBC SOURCES heap.cpp)
CMAKE
echo 'int* Make() { return new int(3); }' >"$heap/heap.cpp"
"$CMAKE" -S "$heap" -B "$heap/build" -G "$GENERATOR" \
  -DCMAKE_PREFIX_PATH="$kit/prefix" >"$heap/configure.log" 2>&1 ||
  fail "configuring the heap module: $(cat "$heap/configure.log")"
targets=heap
[ -e "$kit/prefix/lib/cmake/ZibekCourse/ZibekCourseDosTargets.cmake" ] && targets="$targets heap_dos"
[ -e "$kit/prefix/lib/cmake/ZibekCourse/web.cmake" ] && targets="$targets heap_web"
for target in $targets; do
  "$CMAKE" --build "$heap/build" --target "$target" >"$heap/build.log" 2>&1 &&
    fail "$target built though it uses the heap"
  tr -s ' \n' '  ' <"$heap/build.log" | grep -q "HEAP.TBC uses the heap: heap.cpp.o calls operator new (_Znw" ||
    fail "$target: no heap message in: $(cat "$heap/build.log")"
done

# Installed into the course's folder, stripped: they run as built.
"$CMAKE" --install "$kit/module" --prefix "$kit/prefix" >"$kit/module-install.log" 2>&1 ||
  fail "installing the modules: $(cat "$kit/module-install.log")"
installed="$kit/prefix/libexec/zibek-course"
for module in MENUDOS.TBC LESSON.TBC; do
  readelf -S "$installed/$module" | grep -q '\.symtab' &&
    fail "$module is installed with its symbols"
  cp "$installed/$module" "$RUN/$module"
done
run_to_the_lesson
wait_for "Lesson 3" 12
on_screen "Press any key to end." 14 || fail "no end prompt in the lesson"
# The lesson's window in the colours its block carries: LightColor on
# WindowBackColor again.
expect_cell 10 26 "97 41 ┌"
send x
expect_exit 0

# A lesson that declares the twelve values is refused.
restart_tmux
cp "$kit/module/MENUDOS.TBC" "$RUN/LESSON.TBC"
run_to_the_lesson
expect_exit 1
grep -q "Failure 201: .*LESSON.TBC declares the shared block INT16\*12, not INT16,INT16\*2" \
  "$RUN/stderr" || fail "no report of failure 201: $(cat "$RUN/stderr")"
echo "PASSED: modules built against the installed kit run after the hand-over and chain on with a block of their own"
