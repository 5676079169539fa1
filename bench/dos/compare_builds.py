#!/usr/bin/env python3
"""The Linux build and the DOS build side by side, in one run.

For each build: the time from start to the complete title screen, the CPU
it uses while the first information page waits for the space bar, its peak
memory, and the size of the program. The Linux build runs on a pseudo
terminal; the DOS build runs in DOSBox (cycles=auto and cycles=max),
driven by tools/dos/dosbox_session.sh.

    compare_builds.py BUILD_DIR [SECONDS_MEASURED]

BUILD_DIR is a configured build folder where the targets `startup` and
`dos_build` have been built.
"""
import os
import pty
import select
import signal
import struct
import subprocess
import sys
import tempfile
import termios
import fcntl
import time

HERE = os.path.dirname(os.path.abspath(__file__))
SESSION = os.path.join(HERE, "..", "..", "tools", "dos", "dosbox_session.sh")
CLOCK_TICKS = os.sysconf("SC_CLK_TCK")
# The first page waits for the space bar from about 4.6 s after the start.
PAGE_WAIT_FROM = 6.0
# A pause in the output this long ends the title screen (the program then
# waits 2 s before the version window).
TITLE_PAUSE = 1.0


def cpu_seconds(pid):
    with open(f"/proc/{pid}/stat") as stat:
        fields = stat.read().rsplit(")", 1)[1].split()
    return (int(fields[11]) + int(fields[12])) / CLOCK_TICKS


def peak_memory_mb(pid):
    with open(f"/proc/{pid}/status") as status:
        for line in status:
            if line.startswith("VmHWM:"):
                return int(line.split()[1]) / 1024
    return float("nan")


def measure_linux(program, seconds):
    pid, terminal = pty.fork()
    if pid == 0:
        os.environ["TERM"] = "xterm-256color"
        os.chdir(tempfile.mkdtemp())
        os.execv(program, [program])
    fcntl.ioctl(terminal, termios.TIOCSWINSZ, struct.pack("HHHH", 25, 80, 0, 0))
    start = time.monotonic()
    last_output = None
    title_done = None

    def drain(until):
        nonlocal last_output, title_done
        while time.monotonic() < until:
            ready, _, _ = select.select([terminal], [], [], 0.05)
            now = time.monotonic() - start
            if ready:
                try:
                    os.read(terminal, 65536)
                except OSError:
                    return
                if (title_done is None and last_output is not None
                        and now - last_output >= TITLE_PAUSE):
                    title_done = last_output
                last_output = now

    drain(start + PAGE_WAIT_FROM)
    before = cpu_seconds(pid)
    drain(start + PAGE_WAIT_FROM + seconds)
    cpu = (cpu_seconds(pid) - before) / seconds
    memory = peak_memory_mb(pid)
    os.kill(pid, signal.SIGKILL)
    os.waitpid(pid, 0)
    return {"title": title_done, "cpu": cpu, "memory": memory,
            "size": os.path.getsize(program)}


def measure_dos(dos_dir, cycles, seconds):
    folder = tempfile.mkdtemp(prefix="dos-bench-")
    with open(os.path.join(folder, "AUTOEXEC.TXT"), "w") as commands:
        commands.write("a:\r\nstartup\r\n")
    steps = ["ready", "dump", "dumpnew", "dumpnew", "sleep", str(seconds),
             "key", "Escape", "ready", "key", "Return"]
    session = subprocess.Popen(
        [SESSION, "--cycles", cycles, folder,
         os.path.join(dos_dir, "test", "DISK1.IMG"), "--"] + steps,
        stderr=subprocess.DEVNULL)
    page = os.path.join(folder, "DUMP3.BIN")
    while not os.path.exists(page) and session.poll() is None:
        time.sleep(0.02)
    pid = int(open(os.path.join(folder, "dosbox.pid")).read())
    time.sleep(0.5)
    before = cpu_seconds(pid)
    time.sleep(seconds - 1)
    cpu = (cpu_seconds(pid) - before) / (seconds - 1)
    memory = peak_memory_mb(pid)
    session.wait()
    launched = float(open(os.path.join(folder, "launched")).read())
    title = os.path.getmtime(os.path.join(folder, "DUMP1.BIN")) - launched
    return {"title": title, "cpu": cpu, "memory": memory,
            "size": os.path.getsize(os.path.join(dos_dir, "STARTUP.COM"))}


def main():
    build = os.path.abspath(sys.argv[1])
    seconds = float(sys.argv[2]) if len(sys.argv) > 2 else 5.0
    for needed in ("startup", "dos/test/DISK1.IMG"):
        if not os.path.exists(os.path.join(build, needed)):
            sys.exit(f"{needed} is missing in {build}: build the targets "
                     "startup and dos_build first")
    rows = [("Linux build on a terminal", measure_linux(
        os.path.join(build, "startup"), seconds))]
    for cycles in ("auto", "max"):
        rows.append((f"DOS build in DOSBox, cycles={cycles}",
                     measure_dos(os.path.join(build, "dos"), cycles, seconds)))
    print("| Build | Start to complete title (s) | CPU at a page wait "
          "(CPU s per s) | Peak memory (MB) | Program size (bytes) |")
    print("|---|---|---|---|---|")
    for name, result in rows:
        print(f"| {name} | {result['title']:.2f} | {result['cpu']:.2f} | "
              f"{result['memory']:.0f} | {result['size']} |")
    print()
    print("The DOS title time is when the first timer tick of the pause after "
          "the title is served (DOSBox start included), at most 55 ms after "
          "the title is complete.")


if __name__ == "__main__":
    main()
