#!/bin/sh
# No program links the C++ stream or locale code (a file stream alone
# brings most of a megabyte of it into a statically linked run-time).
# Usage: no_stream_code_test.sh PROGRAM...
command -v nm >/dev/null || { echo "nm is missing (binutils)"; exit 77; }
status=0
for program in "$@"; do
  found=$(nm -C "$program" | grep -E \
    'std::(locale|ios_base|basic_ios<|basic_[io]stream<|basic_iostream<|basic_filebuf<|basic_streambuf<)' |
    head -n 3)
  if [ -n "$found" ]; then
    echo "$program has stream or locale code:"
    echo "$found"
    status=1
  fi
done
exit $status
