#!/usr/bin/env python3
"""How fast the program's ways out complete, printed as one table.

Runs the program on a pseudo-terminal of 80x25 and times, from the moment a
way out is asked for to the end of the process (min/median/max of RUNS):

- SIGTERM during a storm of SIGWINCH sent as fast as one process can, the
  terminal reading (target: acted on within 50 ms); beside it SIGTERM with
  no storm;
- each way out (SIGTERM, SIGHUP, SIGINT, SIGQUIT, the Ctrl+C key, Esc to a
  MENUDOS.TBC that is no module, whose failure is reported) while the
  terminal reads nothing and the program has more output than it holds
  (target: 200 ms); beside it the same way out with the terminal reading.

A way out that has not completed after 2 s counts as 2 s ("hung").

Usage: ways_out.py [BUILD_FOLDER [PEER_BUILD_FOLDER]]   (default:
build/default; a peer, e.g. a build of an earlier commit, is measured in
the same run, in a column of its own)
"""
import os
import shutil
import signal
import subprocess
import sys
import tempfile
import time

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)),
                                ".."))
from pty_run import PtyRun  # noqa: E402

RUNS = 7
HUNG = 2.0
TITLE = "\u2588"


def start(program, folder):
    # A session of its own: Ctrl+C ends the program's process group. Only
    # the last output is kept: a way out may come after much of it.
    return PtyRun([program], folder, own_session=True, keep=False)


def time_to_end(run, start, reading):
    """Seconds from `start` to the end of the process (HUNG at most)."""
    while not run.ended():
        if time.monotonic() - start > HUNG:
            return HUNG
        if reading:
            run.read(0.001)
        else:
            time.sleep(0.001)
    return time.monotonic() - start


def storm(pid):
    return subprocess.Popen(
        ["perl", "-e", "kill 'WINCH', $ARGV[0] while 1", str(pid)])


def term_under_storm(program, folder, with_storm):
    run = start(program, folder)
    try:
        run.wait_screen(TITLE)
        stormer = storm(run.process.pid) if with_storm else None
        run.read(0.3)
        asked = time.monotonic()
        run.signal(signal.SIGTERM)
        took = time_to_end(run, asked, reading=True)
        if stormer:
            stormer.kill()
            stormer.wait()
        return took
    finally:
        run.close()


def way_out(program, folder, how, reading):
    run = start(program, folder)
    try:
        run.wait_screen(TITLE)
        run.read(0.2)
        if not reading:
            # Each window change redraws the whole screen (at most one
            # per 20 ms): 50 of them are more than the terminal holds.
            for _ in range(50):
                run.signal(signal.SIGWINCH)
                time.sleep(0.021)
        asked = time.monotonic()
        if how == "Ctrl+C":
            run.send(b"\x03")
        elif how == "Failure":
            # Esc starts the hand-over to a MENUDOS.TBC that is no module:
            # the failure is reported on the same terminal.
            run.send(b"\x1b")
        else:
            run.signal(getattr(signal, how))
        return time_to_end(run, asked, reading)
    finally:
        run.close()


def figures(samples):
    samples = sorted(samples)
    text = "/".join(f"{s * 1000:.0f}" if s < HUNG else "hung"
                    for s in (samples[0], samples[len(samples) // 2],
                              samples[-1]))
    return text + " ms"


def main():
    builds = sys.argv[1:3] or ["build/default"]
    programs = [os.path.abspath(os.path.join(b, "startup")) for b in builds]
    folder = tempfile.mkdtemp()
    bad_module = tempfile.mkdtemp()
    with open(os.path.join(bad_module, "MENUDOS.TBC"), "w") as module:
        module.write("not a module\n")
    cases = [("SIGTERM in a SIGWINCH storm", "50 ms",
              lambda p: term_under_storm(p, folder, True)),
             ("  SIGTERM, no storm", "",
              lambda p: term_under_storm(p, folder, False))]
    for how in ["SIGTERM", "SIGHUP", "SIGINT", "SIGQUIT", "Ctrl+C",
                "Failure"]:
        where = bad_module if how == "Failure" else folder
        cases.append((f"{how}, terminal reads nothing", "200 ms",
                      lambda p, how=how, where=where:
                      way_out(p, where, how, False)))
        cases.append((f"  {how}, terminal reading", "",
                      lambda p, how=how, where=where:
                      way_out(p, where, how, True)))
    header = ["Way out (min/median/max of %d)" % RUNS, "Target"] + builds
    rows = []
    for name, target, measure in cases:
        rows.append([name, target] +
                    [figures([measure(p) for _ in range(RUNS)])
                     for p in programs])
    os.rmdir(folder)
    shutil.rmtree(bad_module)
    widths = [max(len(row[i]) for row in [header] + rows)
              for i in range(len(header))]
    for row in [header] + rows:
        print(" | ".join(cell.ljust(width) for cell, width in zip(row, widths)))


if __name__ == "__main__":
    main()
