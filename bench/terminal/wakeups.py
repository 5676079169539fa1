#!/usr/bin/env python3
"""How often the program wakes, and how many system calls it makes, printed
as one table beside a peer build measured in the same run.

Runs the program on a pseudo-terminal of 80x25 (bench/pty_run.py) in a
folder holding MENUDOS.TBC, answering its start-up queries as a terminal
with REP does (min/median/max of RUNS):

- exec to the first page + 0.5 s: voluntary context switches (the times it
  went to sleep, /proc/PID/status), half a second after the first
  information page is complete;
- the same span under `strace -f -c`: system calls (the run under strace
  is a run of its own, stopped by SIGKILL at the same point), in all and
  by name where the builds differ;
- the version window's timed wait of 46 ticks: voluntary context switches
  from the window complete on the screen to the first frame of its removal.

A missing tool ends the script with one line naming its Debian package.

Usage: wakeups.py [BUILD_FOLDER [PEER_BUILD_FOLDER]]   (default:
build/default; the peer, e.g. a build of an earlier commit, in a column of
its own)
"""
import os
import shutil
import signal
import sys
import tempfile
import time

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)),
                                ".."))
from figures import spread  # noqa: E402
from pty_run import (FIRST_PAGE_WAKEUPS, PtyRun,  # noqa: E402
                     answer_queries, need, proc_field)

RUNS = 5
PAGE_PROMPT = "<Press [SPACE] To Go On>"
VERSION = "Version 1.2"


def to_first_page(run):
    """Reads until half a second after the first page is complete."""
    run.wait_screen("TRADEMARK")
    done = run.wait_screen(PAGE_PROMPT)
    run.read(max(0.0, done + 0.5 - time.monotonic()))


def switches(build, folder):
    """Voluntary switches to the first page + 0.5 s, and in the 46-tick
    wait of the version window."""
    run = PtyRun([os.path.join(build, "startup")], folder,
                 on_output=answer_queries)
    try:
        run.wait_screen(VERSION)
        # The window is complete once its frame has been read whole.
        run.read(0.05)
        shown = proc_field(run.pid, "voluntary_ctxt_switches")
        while VERSION in run.screen:
            run.read(0.001)
        removal = proc_field(run.pid, "voluntary_ctxt_switches")
        to_first_page(run)
        return proc_field(run.pid, "voluntary_ctxt_switches"), removal - shown
    finally:
        run.close()


def system_calls(build, folder, strace):
    """System calls from exec to the first page + 0.5 s, by name (and
    "total")."""
    report = os.path.join(folder, "strace.txt")
    run = PtyRun([strace, "-f", "-c", "-o", report, "--",
                  os.path.join(build, "startup")], folder,
                 on_output=answer_queries)
    try:
        to_first_page(run)
        # strace's only child: the program.
        with open(f"/proc/{run.pid}/task/{run.pid}/children") as children:
            program = int(children.read().split()[0])
        os.kill(program, signal.SIGKILL)
        run.wait(10)
    finally:
        run.close()
    # strace's table: % time, seconds, usecs/call, calls, [errors], name.
    counts = {}
    with open(report) as lines:
        for fields in (line.split() for line in lines):
            if len(fields) >= 5 and fields[3].isdigit():
                counts[fields[-1]] = int(fields[3])
    os.remove(report)
    return counts


def main():
    builds = [os.path.abspath(b) for b in sys.argv[1:3] or ["build/default"]]
    strace = need("strace", "strace")
    for build in builds:
        need(os.path.join(build, "startup"), "(build the program first)")
    figures = {build: {"first": [], "calls": [], "wait": [], "by_name": []}
               for build in builds}
    folders = {}
    try:
        for build in builds:
            folders[build] = tempfile.mkdtemp()
            shutil.copy(os.path.join(build, "MENUDOS.TBC"), folders[build])
        for _ in range(RUNS):  # interleaved, so that load falls on both
            for build in builds:
                first, wait = switches(build, folders[build])
                figures[build]["first"].append(first)
                figures[build]["wait"].append(wait)
                counts = system_calls(build, folders[build], strace)
                figures[build]["calls"].append(counts["total"])
                figures[build]["by_name"].append(counts)
    finally:
        for folder in folders.values():
            shutil.rmtree(folder)

    rows = [("Exec to first page + 0.5 s: voluntary context switches",
             "first", FIRST_PAGE_WAKEUPS),
            ("  the same span: system calls", "calls", 150),
            ("Timed wait of 46 ticks (version window): wake-ups", "wait", 1)]
    header = [f"Measurement (min / median / max of {RUNS})", "Target",
              "Verdict"] + [os.path.relpath(b) for b in builds]
    table = [header]
    for name, key, target in rows:
        ours = figures[builds[0]][key]
        table.append([name, f"<= {target}",
                      "met" if max(ours) <= target else "NOT MET"] +
                     [spread(figures[b][key]) for b in builds])
    # The calls by name, where the builds make different numbers of them
    # (every call, for one build).
    names = sorted({name for b in builds for counts in figures[b]["by_name"]
                    for name in counts} - {"total"})
    for name in names:
        spreads = [spread([counts.get(name, 0)
                           for counts in figures[b]["by_name"]])
                   for b in builds]
        if len(builds) == 1 or len(set(spreads)) > 1:
            table.append([f"    {name}", "", ""] + spreads)
    widths = [max(len(row[i]) for row in table) for i in range(len(header))]
    for row in table:
        print(" | ".join(cell.ljust(width) for cell, width in zip(row, widths)))


if __name__ == "__main__":
    main()
