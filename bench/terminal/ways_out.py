#!/usr/bin/env python3
"""How fast the program's ways out complete, printed as one table.

Runs the program on a pseudo-terminal of 80x25 that answers the start-up
queries as a terminal with REP does, and times, from the moment a way out
is asked for to the end of the process (min/median/max of RUNS):

- SIGTERM during a storm of SIGWINCH sent as fast as one process can, the
  terminal reading (target: acted on within 50 ms); beside it SIGTERM with
  no storm;
- each way out (SIGTERM, SIGHUP, SIGINT, SIGQUIT, the Ctrl+C key, Esc to a
  MENUDOS.TBC that is no module, whose failure is reported) while the
  terminal reads nothing and the program has more output than it holds
  (target: 200 ms); beside it the same way out with the terminal reading;
- SIGTERM, SIGHUP and SIGINT at the hand-over (HAND_OVER_RUNS runs each):
  the terminal reads nothing, Esc starts the hand-over to the stand-in
  module, and the signal follows 80-160 ms later, while the terminal is
  put back (target: 200 ms, and none lost: the program, or the module
  once it runs, ends by the signal).

After each way out the terminal reads again: "restored" counts the runs
whose output then ends with the bytes that put the terminal back (the
normal screen, the colours plain; at the hand-over the end of the
synchronized update may follow them). A way out that has not completed after
2 s counts as 2 s ("hung"), its signal as lost.

Usage: ways_out.py [BUILD_FOLDER [PEER_BUILD_FOLDER]]   (default:
build/default; a peer, e.g. a build of an earlier commit, is measured in
the same run, in a column of its own)
"""
import os
import random
import shutil
import signal
import subprocess
import sys
import tempfile
import time

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)),
                                ".."))
from pty_run import PtyRun, answer_queries, need  # noqa: E402

RUNS = 7
HAND_OVER_RUNS = 50
HUNG = 2.0
# The title bar's right end, a half block (full blocks are drawn as
# blanks of their colour).
TITLE = "\u258c"
# The last bytes of every way out: the normal screen, the colours plain.
PUT_BACK = b"\x1b[?1049l\x1b[0m"


class Outcome:
    """How one way out went: seconds to the end, whether the terminal got
    the bytes that put it back, whether the signal ended the process."""

    def __init__(self, took, restored, ended_by=None):
        self.took = took
        self.restored = restored
        self.ended_by = ended_by


def start(program, folder):
    # A session of its own: Ctrl+C ends the program's process group. Only
    # the last output is kept: a way out may come after much of it. The
    # terminal answers the start-up queries when it reads them, as
    # terminals do.
    return PtyRun([program], folder, own_session=True, keep=False,
                  on_output=answer_queries)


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


def outcome(run, start, reading, number=None):
    """Times the way out, then reads what the terminal still has to show."""
    took = time_to_end(run, start, reading)
    run.read(0.5)
    ended_by = None
    if number is not None and took < HUNG:
        ended_by = run.process.returncode == -number
    # At the hand-over the end of the synchronized update follows them.
    restored = PUT_BACK in bytes(run.output)[-len(PUT_BACK) - 16:]
    return Outcome(took, restored, ended_by)


def fill(run):
    """Each window change redraws the whole screen (at most one per
    20 ms): 50 of them are more than the terminal holds."""
    for _ in range(50):
        run.signal(signal.SIGWINCH)
        time.sleep(0.021)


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
        result = outcome(run, asked, True, signal.SIGTERM)
        if stormer:
            stormer.kill()
            stormer.wait()
        return result
    finally:
        run.close()


def way_out(program, folder, how, reading):
    run = start(program, folder)
    try:
        run.wait_screen(TITLE)
        run.read(0.2)
        if not reading:
            fill(run)
        asked = time.monotonic()
        number = None
        if how == "Ctrl+C":
            run.send(b"\x03")
            number = signal.SIGINT
        elif how == "Failure":
            # Esc starts the hand-over to a MENUDOS.TBC that is no module:
            # the failure is reported on the same terminal, after the bytes
            # that put it back.
            run.send(b"\x1b")
        else:
            number = getattr(signal, how)
            run.signal(number)
        result = outcome(run, asked, reading, number)
        if how == "Failure":
            result.restored = PUT_BACK in bytes(run.output)
        return result
    finally:
        run.close()


def at_hand_over(program, folder, how):
    """Esc at the title to a real module, then `how` 80-160 ms later."""
    run = start(program, folder)
    try:
        run.wait_screen(TITLE)
        run.read(0.2)
        fill(run)
        run.send(b"\x1b")
        time.sleep(random.uniform(0.08, 0.16))
        asked = time.monotonic()
        number = getattr(signal, how)
        run.signal(number)
        return outcome(run, asked, False, number)
    finally:
        run.close()


def figures(outcomes):
    samples = sorted(o.took for o in outcomes)
    text = "/".join(f"{s * 1000:.0f}" if s < HUNG else "hung"
                    for s in (samples[0], samples[len(samples) // 2],
                              samples[-1]))
    text += f" ms, restored {sum(o.restored for o in outcomes)}"
    ended = [o.ended_by for o in outcomes if o.ended_by is not None]
    lost = sum(1 for o in outcomes if o.took >= HUNG) + ended.count(False)
    if any(o.ended_by is not None or o.took >= HUNG for o in outcomes):
        text += f", lost {lost}"
    return text + f" of {len(outcomes)}"


def main():
    need("perl", "perl")
    builds = sys.argv[1:3] or ["build/default"]
    programs = [os.path.abspath(os.path.join(b, "startup")) for b in builds]
    folder = tempfile.mkdtemp()
    bad_module = tempfile.mkdtemp()
    with open(os.path.join(bad_module, "MENUDOS.TBC"), "w") as module:
        module.write("not a module\n")
    modules = {p: tempfile.mkdtemp() for p in programs}
    for p in programs:
        shutil.copy(os.path.join(os.path.dirname(p), "MENUDOS.TBC"),
                    modules[p])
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
    for how in ["SIGTERM", "SIGHUP", "SIGINT"]:
        cases.append((f"{how} at the hand-over, terminal reads nothing "
                      f"({HAND_OVER_RUNS} runs)", "200 ms, none lost",
                      lambda p, how=how: at_hand_over(p, modules[p], how)))
    header = ["Way out (min/median/max of %d)" % RUNS, "Target"] + builds
    rows = []
    for name, target, measure in cases:
        runs = HAND_OVER_RUNS if "hand-over" in name else RUNS
        rows.append([name, target] +
                    [figures([measure(p) for _ in range(runs)])
                     for p in programs])
    os.rmdir(folder)
    shutil.rmtree(bad_module)
    for module_folder in modules.values():
        shutil.rmtree(module_folder)
    widths = [max(len(row[i]) for row in [header] + rows)
              for i in range(len(header))]
    for row in [header] + rows:
        print(" | ".join(cell.ljust(width) for cell, width in zip(row, widths)))


if __name__ == "__main__":
    main()
