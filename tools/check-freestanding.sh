#!/bin/sh
# Compiles every system source (all of src/ but the hosted, DOS and web
# platform implementations) as the DOS build does: freestanding, 16-bit, no
# exceptions, no RTTI. Fails on the first source that does not compile.
set -eu
root=${1:-$(dirname "$0")/..}
out=$(mktemp -d)
trap 'rm -rf "$out"' EXIT
status=0
for source in $(find "$root/src" -name '*.cpp' \
    -not -path '*/platform/pc/*' -not -path '*/platform/headless/*' \
    -not -path '*/platform/terminal/*' -not -path '*/platform/dos/*' \
    -not -path '*/platform/web/*' | sort); do
  if ! g++ -std=c++20 -m16 -march=i386 -ffreestanding -fno-exceptions \
      -fno-rtti -fno-pic -Wall -Wextra -Wpedantic -Werror \
      -I"$root/src" -I"$root/src/platform/shim" \
      -c "$source" -o "$out/object.o"; then
    echo "not freestanding: $source" >&2
    status=1
  fi
done
exit $status
