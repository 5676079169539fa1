#!/bin/sh
# course_module() refuses, while the project is configured, a SHARED_BLOCK
# layout the chain cannot read, and names the limit it breaks: a tiny
# project of one module, configured once per layout.
# Usage: layout_refused_test.sh CMAKE SOURCE_DIR GENERATOR
set -u
. "$(dirname "$0")/../e2e/e2e_lib.sh"
CMAKE=$1
SOURCE=$2
GENERATOR=$3

project=$(mktemp -d)
trap 'rm -rf "$project"' EXIT
cat >"$project/CMakeLists.txt" <<CMAKE
cmake_minimum_required(VERSION 3.25)
project(layout_refused LANGUAGES CXX)
set(COURSE_INCLUDE_DIR "$SOURCE/src")
include("$SOURCE/cmake/course_module.cmake")
course_module(lesson FILE LESSON.TBC SHARED_BLOCK "\${LAYOUT}" SOURCES lesson.cpp)
CMAKE
: >"$project/lesson.cpp"

# Each case: the layout, then the message its configure must end with.
twelve=INT16,INT16,INT16,INT16,INT16,INT16,INT16,INT16,INT16,INT16,INT16,INT16
while IFS='|' read -r layout expected; do
  rm -rf "$project/build"
  if "$CMAKE" -S "$project" -B "$project/build" -G "$GENERATOR" \
    -DLAYOUT="$layout" >"$project/configure.log" 2>&1; then
    fail "$layout configured: $(cat "$project/configure.log")"
  fi
  # CMake wraps the message: its words, whatever the lines.
  words=$(tr -s ' \n' '  ' <"$project/configure.log")
  case $words in
    *"$expected"*) ;;
    *) fail "$layout: not \"$expected\" in: $(cat "$project/configure.log")" ;;
  esac
done <<CASES
$twelve|course_module(lesson): SHARED_BLOCK $twelve is 71 characters long; the chain reads a layout of at most 64 characters (items INT16 or INT16*N separated by commas, naming at most 12 values)
INT16*13|course_module(lesson): SHARED_BLOCK INT16*13 is no layout the chain reads: items INT16 or INT16*N separated by commas, naming at most 12 values
INT16*6,INT16*7|SHARED_BLOCK INT16*6,INT16*7 is no layout the chain reads
INT16*012|SHARED_BLOCK INT16*012 is no layout the chain reads
CASES
echo "PASSED: every layout the chain cannot read is refused while configuring"
