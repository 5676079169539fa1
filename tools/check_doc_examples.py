#!/usr/bin/env python3
"""Fails when a code block of a page is not its example's own text.

Usage: check_doc_examples.py ROOT PAGE... Each fenced block of a PAGE
(``` to ```) follows a line `<!-- example: PATH -->` naming a file under
ROOT, and its lines stand in that file as they are, one after the other;
names each block that has no such line or whose file does not hold it.
"""
import pathlib
import re
import sys

MARKER = re.compile(r'^<!-- example: (\S+) -->$')


def blocks(lines):
    """(line number, the marker's path or None, the block's text)."""
    marker = None
    at = 0
    while at < len(lines):
        line = lines[at]
        if line.startswith('```'):
            end = at + 1
            while end < len(lines) and not lines[end].startswith('```'):
                end += 1
            yield at + 1, marker, ''.join(lines[at + 1:end])
            at = end + 1
            marker = None
            continue
        found = MARKER.match(line.strip())
        if found:
            marker = found.group(1)
        elif line.strip():
            marker = None
        at += 1


def main():
    root = pathlib.Path(sys.argv[1])
    faults = []
    for page in sys.argv[2:]:
        lines = pathlib.Path(page).read_text().splitlines(keepends=True)
        for number, marker, text in blocks(lines):
            where = f'{page}:{number}'
            if marker is None:
                faults.append(f'{where}: a code block with no example file named before it')
            elif not (root / marker).is_file():
                faults.append(f'{where}: no file {marker}')
            elif text not in (root / marker).read_text():
                faults.append(f'{where}: not the text of {marker}')
    for fault in faults:
        print(fault)
    return 1 if faults else 0


if __name__ == '__main__':
    sys.exit(main())
