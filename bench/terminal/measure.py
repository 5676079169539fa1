#!/usr/bin/env python3
"""Measurements of the program on a terminal, printed as one table.

Runs the real program on a pseudo-terminal of 80x25 (16 colours) in a
folder holding MENUDOS.TBC, presses the space bar at each page and lets it
hand over to the stand-in module, timing the bytes as they arrive.

Usage: measure.py [BUILD_FOLDER]   (default: build/default)
"""
import fcntl
import os
import pty
import select
import shutil
import struct
import subprocess
import sys
import tempfile
import termios
import time

TICK = 65536 / 1193182  # seconds per BIOS tick
# The title's frame is shown at the first vertical retrace after power-on:
# 400 of 900-dot lines at 28.322 MHz.
FIRST_RETRACE = 400 * 900 / 28.322e6
BURST_GAP = 0.004       # reads closer than this belong to one frame
BLOCK = "\u2588".encode()
# The hand-over puts the terminal back first: it leaves the alternate screen.
HAND_OVER = b"\x1b[?1049l"


def proc_field(pid, name):
    with open(f"/proc/{pid}/status") as status:
        for line in status:
            if line.startswith(name + ":"):
                return int(line.split()[1])
    return 0


def cpu_nanos(pid):
    with open(f"/proc/{pid}/schedstat") as schedstat:
        return int(schedstat.read().split()[0])


def switches(pid):
    return (proc_field(pid, "voluntary_ctxt_switches") +
            proc_field(pid, "nonvoluntary_ctxt_switches"))


class PtyRun:
    def __init__(self, program, folder):
        master, slave = pty.openpty()
        fcntl.ioctl(slave, termios.TIOCSWINSZ, struct.pack("HHHH", 25, 80, 0, 0))
        env = {k: v for k, v in os.environ.items() if k != "COLORTERM"}
        env.update(TERM="xterm-256color", LANG="C.UTF-8")
        self.started = time.monotonic()
        self.process = subprocess.Popen([program], stdin=slave, stdout=slave,
                                        stderr=slave, cwd=folder, env=env)
        os.close(slave)
        self.master = master
        self.chunks = []  # (time, bytes)
        self.output = b""
        self.peak_rss = 0

    def read(self, seconds):
        """Reads for `seconds`, keeping every chunk with its time."""
        until = time.monotonic() + seconds
        while True:
            left = until - time.monotonic()
            if left <= 0:
                return
            ready, _, _ = select.select([self.master], [], [], left)
            if not ready:
                continue
            try:
                data = os.read(self.master, 65536)
            except OSError:
                return
            self.chunks.append((time.monotonic(), data))
            self.output += data
            if HAND_OVER not in self.output:
                self.peak_rss = max(self.peak_rss,
                                    proc_field(self.process.pid, "VmHWM"))

    def read_until(self, text, seconds=15):
        until = time.monotonic() + seconds
        while text not in self.output:
            if time.monotonic() > until:
                sys.exit(f"measure: {text!r} did not appear")
            self.read(0.01)

    def read_until_waiting(self, text):
        """Reads until `text` came and the program has gone quiet: a page
        takes its key only once it waits (keys typed earlier are dropped)."""
        self.read_until(text)
        while True:
            count = len(self.chunks)
            self.read(0.2)
            if len(self.chunks) == count:
                return

    def send(self, data):
        os.write(self.master, data)


def bursts(chunks):
    """Groups reads into frames: [start, end, bytes]."""
    groups = []
    for at, data in chunks:
        if groups and at - groups[-1][1] < BURST_GAP:
            groups[-1][1] = at
            groups[-1][2] += data
        else:
            groups.append([at, at, data])
    return groups


def startup_time(program, folder, runs=7):
    """Median time from exec to the end of the first title frame."""
    times = []
    for _ in range(runs):
        run = PtyRun(program, folder)
        run.read_until(BLOCK)
        run.read(0.05)
        title = next(f for f in bursts(run.chunks) if BLOCK in f[2])
        times.append(title[1] - run.started)
        run.process.kill()
        run.process.wait()
        os.close(run.master)
    return sorted(times)[len(times) // 2]


def main():
    build = sys.argv[1] if len(sys.argv) > 1 else "build/default"
    startup = os.path.abspath(os.path.join(build, "startup"))
    module = os.path.join(build, "MENUDOS.TBC")
    frame_bytes = os.path.join(build, "bench", "terminal", "frame_bytes")
    folder = tempfile.mkdtemp()
    shutil.copy(module, os.path.join(folder, "MENUDOS.TBC"))
    try:
        run = PtyRun(startup, folder)
        run.read_until_waiting(b"TRADEMARK")
        pid = run.process.pid
        cpu0, switches0, t0 = cpu_nanos(pid), switches(pid), time.monotonic()
        run.read(10)
        cpu1, switches1, t1 = cpu_nanos(pid), switches(pid), time.monotonic()
        run.send(b" ")
        run.read_until_waiting(b"LIABILITY")
        run.send(b" ")
        run.read_until_waiting(b"LICENSE")
        run.send(b" ")
        run.read_until_waiting(b"Shared")
        module_rss = proc_field(pid, "VmHWM")
        run.send(b"q")
        run.read(0.5)
        run.process.wait(5)

        frames = bursts(run.chunks)
        title = next(f for f in frames if BLOCK in f[2])
        after = [f for f in frames if f[0] > title[1]]
        version = after[0]
        # The window grows frame by frame; the first frame after the long
        # wait starts its removal.
        removal = next(f for previous, f in zip(after, after[1:])
                       if f[0] - previous[1] > 1.0)
        pause = version[0] - title[1]
        shown = removal[0] - version[0]
        handover_bytes = run.output.index(HAND_OVER) + len(HAND_OVER)

        startup_median = startup_time(startup, folder)
        counts = {}
        if os.path.exists(frame_bytes):
            result = subprocess.run([os.path.abspath(frame_bytes)], cwd=folder,
                                    capture_output=True, text=True, check=True)
            for line in result.stdout.splitlines():
                name, value = line.split()
                counts[name] = int(value)
    finally:
        shutil.rmtree(folder)

    cpu_share = (cpu1 - cpu0) / ((t1 - t0) * 1e9) * 100
    rows = [
        ("CPU while a page waits (10 s)", f"{cpu_share:.4f} % of a core", "< 0.1 %"),
        ("  wake-ups in that time", f"{switches1 - switches0}", "0"),
        ("Bytes to the terminal, start to hand-over", f"{handover_bytes}", "<= ncurses"),
    ]
    if counts:
        rows += [
            (f"  same {counts['frames']} frames, this renderer", f"{counts['renderer']}", ""),
            (f"  same {counts['frames']} frames, ncurses", f"{counts['ncurses']}", ""),
        ]
    rows += [
        ("Start-up: exec to first title frame (median of 7)",
         f"{startup_median * 1000:.1f} ms", "< 20 ms"),
        ("Pause before the version window", f"{pause * 1000:.1f} ms",
         f"{36 * TICK * 1000:.1f} ms +- 15"),
        ("Version window on screen", f"{shown * 1000:.1f} ms",
         f"{46 * TICK * 1000:.1f} ms +- 15"),
        ("  its removal, after the title frame", f"{(removal[0] - title[1]) * 1000:.1f} ms",
         f"{(82 * TICK - FIRST_RETRACE) * 1000:.1f} ms +- 15"),
        ("Peak memory (RSS), start-up module", f"{run.peak_rss} KiB", ""),
        ("Peak memory (RSS), stand-in module", f"{module_rss} KiB", ""),
    ]
    width = max(len(r[0]) for r in rows)
    print(f"{'Measurement':<{width}}  {'Result':>20}  Target")
    for name, value, target in rows:
        print(f"{name:<{width}}  {value:>20}  {target}")


if __name__ == "__main__":
    main()
