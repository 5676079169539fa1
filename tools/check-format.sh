#!/bin/sh
# Fails when a C++ source of the project differs from what clang-format
# makes of it with the project's .clang-format; clang-format names each
# such file and line. Usage: check-format.sh [SOURCE_ROOT]
set -u
root=${1:-$(dirname "$0")/..}
if ! command -v clang-format >/dev/null 2>&1; then
  echo "SKIPPED: clang-format is not installed (Debian: clang-format)"
  exit 77
fi
cd "$root" || exit 1
find src tests fuzz bench examples \( -name '*.cpp' -o -name '*.h' \) \
  -exec clang-format --dry-run --Werror {} + || {
  echo "not formatted: run clang-format -i on the files named above"
  exit 1
}
echo "every C++ source is formatted"
