#!/bin/sh
# The summary of `make test` (tools/skipped_tests.cmake) on the JUnit file
# of a CTest run beside this script: each skipped test with the reason its
# output gives (its own SKIPPED: line, GoogleTest's message, else CTest's),
# also after a test whose output has an unmatched "[" and a ";", no test
# that ran; and last the command that installs those of the whole suite's
# packages that dpkg-query does not find installed, none when it finds all.
# Usage: skipped_tests_test.sh CMAKE SOURCE_DIR
set -u
cmake=$1 source=$2
stubs=$(mktemp -d)
trap 'rm -rf "$stubs"' EXIT
fail() {
  printf 'FAILED: %s\n' "$*"
  exit 1
}

# dpkg-query as it answers with every package given installed but those
# named in $MISSING.
cat >"$stubs/dpkg-query" <<'STUB'
#!/bin/sh
shift 2
for package in "$@"; do
  case " $MISSING " in *" $package "*) ;; *) echo "ii $package" ;; esac
done
STUB
chmod +x "$stubs/dpkg-query"

# summary MISSING: the summary with the packages MISSING (all: "all").
summary() {
  if [ "$1" = all ]; then query=/bin/true; else query=$stubs/dpkg-query; fi
  MISSING=$1 "$cmake" -DDPKG_QUERY="$query" -DNPM=/bin/true \
    -P "$source/tools/skipped_tests.cmake" "$source/tests/tools/skipped_tests.xml" 2>&1 ||
    fail "the summary script failed"
}

report="Skipped, and why:
  gtest_like: needs root, to own the module
  gtest_bare: SKIP_REGULAR_EXPRESSION_MATCHED
  own: tmux is not installed"
all=$(sed 's/#.*//' "$source/tools/test_packages.txt" | xargs)
for case in "all|$all" "tmux|tmux" "|"; do
  missing=${case%%|*} expected=${case#*|}
  if [ -n "$expected" ]; then
    expected="$report

To run every test, install what the whole suite needs:
  sudo apt-get install $expected"
  else
    expected=$report
  fi
  got=$(summary "${missing:-none}")
  [ "$got" = "$expected" ] ||
    fail "with ${missing:-nothing} missing the summary is
$got"
done
echo "PASSED: the skips with their reasons, and the packages missing"
