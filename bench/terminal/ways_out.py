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
import fcntl
import os
import pty
import select
import shutil
import signal
import struct
import subprocess
import sys
import tempfile
import termios
import time

RUNS = 7
HUNG = 2.0


def default_interrupts():
    signal.signal(signal.SIGINT, signal.SIG_DFL)
    signal.signal(signal.SIGQUIT, signal.SIG_DFL)


class PtyRun:
    def __init__(self, program, folder):
        master, slave = pty.openpty()
        fcntl.ioctl(slave, termios.TIOCSWINSZ, struct.pack("HHHH", 25, 80, 0, 0))
        env = {k: v for k, v in os.environ.items() if k != "COLORTERM"}
        env.update(TERM="xterm-256color", LANG="C.UTF-8")
        # A session of its own: Ctrl+C ends the program's process group.
        # SIGINT and SIGQUIT as in a foreground job (a shell's background
        # job, as this script may be, has them ignored, and so would the
        # program).
        self.process = subprocess.Popen([program], stdin=slave, stdout=slave,
                                        stderr=slave, cwd=folder, env=env,
                                        start_new_session=True,
                                        preexec_fn=default_interrupts)
        os.close(slave)
        self.master = master
        self.output = b""

    def read(self, seconds):
        until = time.monotonic() + seconds
        while (left := until - time.monotonic()) > 0:
            if select.select([self.master], [], [], left)[0]:
                try:
                    self.output += os.read(self.master, 65536)[-4096:]
                except OSError:
                    return

    def read_until(self, text):
        until = time.monotonic() + 15
        while text not in self.output:
            if time.monotonic() > until:
                sys.exit(f"ways_out: {text!r} did not appear")
            self.read(0.01)

    def ended(self):
        return self.process.poll() is not None

    def time_to_end(self, start, reading):
        """Seconds from `start` to the end of the process (HUNG at most)."""
        while not self.ended():
            if time.monotonic() - start > HUNG:
                return HUNG
            if reading:
                self.read(0.001)
            else:
                time.sleep(0.001)
        return time.monotonic() - start

    def close(self):
        if not self.ended():
            self.process.kill()
        self.process.wait()
        os.close(self.master)


def storm(pid):
    return subprocess.Popen(
        ["perl", "-e", "kill 'WINCH', $ARGV[0] while 1", str(pid)])


def term_under_storm(program, folder, with_storm):
    run = PtyRun(program, folder)
    try:
        run.read_until("\u2588".encode())
        stormer = storm(run.process.pid) if with_storm else None
        run.read(0.3)
        start = time.monotonic()
        run.process.send_signal(signal.SIGTERM)
        took = run.time_to_end(start, reading=True)
        if stormer:
            stormer.kill()
            stormer.wait()
        return took
    finally:
        run.close()


def way_out(program, folder, how, reading):
    run = PtyRun(program, folder)
    try:
        run.read_until("\u2588".encode())
        run.read(0.2)
        if not reading:
            # Each window change redraws the whole screen (at most one
            # per 20 ms): 50 of them are more than the terminal holds.
            for _ in range(50):
                run.process.send_signal(signal.SIGWINCH)
                time.sleep(0.021)
        start = time.monotonic()
        if how == "Ctrl+C":
            os.write(run.master, b"\x03")
        elif how == "Failure":
            # Esc starts the hand-over to a MENUDOS.TBC that is no module:
            # the failure is reported on the same terminal.
            os.write(run.master, b"\x1b")
        else:
            run.process.send_signal(getattr(signal, how))
        return run.time_to_end(start, reading)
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
