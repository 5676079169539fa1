#!/bin/sh
# Writes the manual page of a program from its usage text (PROGRAM --help),
# so that the two never differ: the synopsis from the "Usage:" line, the
# lines before the first heading as the description, each "Heading:" a
# section, each "  term  text" an item (lines indented further go on with
# its text), other lines running text.
# Usage: manual_page.sh PROGRAM NAME SECTION SUMMARY SOURCE OUTPUT
set -eu
program=$1 name=$2 section=$3 summary=$4 source=$5 output=$6
"$program" --help >"$output.usage"
awk -v name="$name" -v section="$section" -v summary="$summary" \
    -v source="$source" '
function roff(text) {
  gsub(/\\/, "\\e", text)
  gsub(/-/, "\\-", text)
  if (text ~ /^[.\047]/) text = "\\&" text
  return text
}
# A blank line starts a new paragraph before whatever comes next.
function paragraph() {
  if (pending) print ".PP"
  pending = 0
}
NR == 1 {
  synopsis = $0
  sub(/^Usage: [^ ]*/, "", synopsis)
  sub(/^ /, "", synopsis)
  print ".TH " toupper(name) " " section " \"\" \"" source "\""
  print ".SH NAME"
  print roff(name) " \\- " roff(summary)
  print ".SH SYNOPSIS"
  print ".B " roff(name)
  if (synopsis != "") print roff(synopsis)
  print ".SH DESCRIPTION"
  next
}
/^$/ { pending = 1; next }
/^[^ ].*:$/ {
  print ".SH " roff(toupper(substr($0, 1, length($0) - 1)))
  pending = 0
  next
}
/^  [^ ]/ && match(substr($0, 3), /  +/) {
  print ".TP"
  print ".B " roff(substr($0, 3, RSTART - 1))
  print roff(substr($0, 2 + RSTART + RLENGTH))
  pending = 0
  next
}
{
  text = $0
  sub(/^ +/, "", text)
  if (pending || $0 !~ /^   /) paragraph()
  print roff(text)
}
' "$output.usage" >"$output"
rm -f "$output.usage"
