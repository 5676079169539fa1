#!/usr/bin/env python3
"""The Linux build and the DOS build side by side, in one run.

    compare_builds.py BUILD_DIR [--runs N] [--seconds S]

BUILD_DIR is a configured build folder where the targets `startup` and
`dos_build` have been built. Each round measures, one after the other:

- the Linux program on a pseudo terminal: exec to the complete title (the
  end of its first burst of output), and its CPU while the first
  information page waits for the space bar;
- for cycles=auto and cycles=max, DOSBox's host CPU while a program waits
  for a key: the release STARTUP.COM that users run, at the first page,
  and HLTWAIT.COM (hlt_key_wait.s), a plain key poll that halts the
  processor while no key waits, DOSBox's floor for a key wait.

A measured window lies wholly inside the wait: the Linux program writes
nothing during it and has shown the page's prompt before it; for
STARTUP.COM, DOSBox's screenshots of the emulated screen just before and
just after the window are the same, and the window is longer than any
screen the program shows before the page wait (at most 2.5 s), so both
show the page. A run that fails this check is reported and left out. CPU
is taken over the wall-clock span between the two readings of the
process's CPU time, which is the span printed.

Every figure is min/median/max over the rounds (N, default 5), printed as
one table with its target. Needs dosbox, xvfb, xdotool, mtools, binutils
(as, objcopy) and python3.
"""
import argparse
import os
import shutil
import statistics
import subprocess
import sys
import tempfile
import time

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, os.path.join(HERE, ".."))
from figures import spread, stripped_size  # noqa: E402
from pty_run import PtyRun, answer_queries, need, proc_field  # noqa: E402

SESSION = os.path.join(HERE, "..", "..", "tools", "dos", "dosbox_session.sh")
FLOOR_SOURCE = os.path.join(HERE, "hlt_key_wait.s")
CLOCK_TICKS = os.sysconf("SC_CLK_TCK")
# The first page waits for the space bar from about 4.6 s after the start
# on Linux; in DOSBox, where drawing is slower, from about 6 s after the
# program starts. The windows begin well after that.
# The floor's window starts as long after its start, so that both windows
# find DOSBox (and its cycles=auto setting) equally settled.
LINUX_PAGE_WAIT_FROM = 6.0
DOS_PAGE_WAIT_FROM = 8.0
# A pause in the output this long ends the title screen (the program then
# waits 2 s before the version window).
TITLE_PAUSE = 1.0
# The longest screen the program shows before the page wait: the version
# window, 46 ticks.
LONGEST_EARLIER_SCREEN = 2.6
PAGE_PROMPT = b"To Go On"
LARGEST_COM = 0xFF00


def cpu_seconds(pid):
    with open(f"/proc/{pid}/stat") as stat:
        fields = stat.read().rsplit(")", 1)[1].split()
    return (int(fields[11]) + int(fields[12])) / CLOCK_TICKS


def peak_memory_mb(pid):
    return proc_field(pid, "VmHWM") / 1024


class Window:
    """CPU time of a process between two readings, over the wall time
    between them."""

    def __init__(self, pid):
        self.pid = pid
        self.start = time.monotonic()
        self.cpu = cpu_seconds(pid)

    def close(self):
        span = time.monotonic() - self.start
        return (cpu_seconds(self.pid) - self.cpu) / span, span


def measure_linux(program, seconds):
    folder = tempfile.mkdtemp()
    run = PtyRun([program], folder, on_output=answer_queries)
    title_done = None
    last_output = None

    def drain(until):
        """Reads until `until`; the bytes read."""
        nonlocal last_output, title_done
        got = 0
        while time.monotonic() < until and not run.closed:
            before = len(run.output)
            run.read(min(0.05, max(0.0, until - time.monotonic())))
            if len(run.output) == before:
                continue
            got += len(run.output) - before
            now = run.chunks[-1][0] - run.started
            if (title_done is None and last_output is not None
                    and now - last_output >= TITLE_PAUSE):
                title_done = last_output
            last_output = now
        return got

    drain(run.started + LINUX_PAGE_WAIT_FROM)
    window = Window(run.pid)
    during = drain(window.start + seconds)
    cpu, span = window.close()
    memory = peak_memory_mb(run.pid)
    run.close()
    shutil.rmtree(folder, ignore_errors=True)
    inside = during == 0 and PAGE_PROMPT in run.output
    return {"title": title_done * 1000, "cpu": cpu, "span": span,
            "memory": memory, "inside": inside}


def wait_for_file(path, session, limit=30.0):
    deadline = time.monotonic() + limit
    while not os.path.exists(path):
        if session.poll() is not None or time.monotonic() > deadline:
            return False
        time.sleep(0.01)
    return True


def run_dosbox(cycles, seconds, folder, commands, images, steps_before,
               steps_after, ready_file):
    """Starts a DOSBox session, takes a CPU window once `ready_file`
    appears and lets the session go on when the window is closed."""
    with open(os.path.join(folder, "AUTOEXEC.TXT"), "w") as autoexec:
        autoexec.write("echo x>c:\\started.txt\r\n" + commands)
    steps = steps_before + ["wait", "WINDOW.END"] + steps_after
    session = subprocess.Popen(
        [SESSION, "--cycles", cycles, folder] + images + ["--"] + steps,
        stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
    if not wait_for_file(os.path.join(folder, ready_file), session):
        session.wait()
        return None
    pid = int(open(os.path.join(folder, "dosbox.pid")).read())
    # The screenshot is written; DOSBox goes back to the wait.
    time.sleep(0.2)
    window = Window(pid)
    time.sleep(seconds)
    cpu, span = window.close()
    memory = peak_memory_mb(pid)
    open(os.path.join(folder, "WINDOW.END"), "w").close()
    status = session.wait()
    return {"cpu": cpu, "span": span, "memory": memory, "status": status}


def measure_startup(dos_dir, cycles, seconds):
    folder = tempfile.mkdtemp(prefix="dos-bench-")
    try:
        result = run_dosbox(
            cycles, seconds, folder, "a:\r\nstartup\r\n",
            [os.path.join(dos_dir, "DISK1.IMG")],
            ["wait", "STARTED.TXT", "sleep", str(DOS_PAGE_WAIT_FROM),
             "shot", "BEFORE.PNG"],
            ["shot", "AFTER.PNG", "key", "Escape", "sleep", "1",
             "key", "Return"],
            "BEFORE.PNG")
        if result is None:
            return None
        shots = [open(os.path.join(folder, name), "rb").read()
                 for name in ("BEFORE.PNG", "AFTER.PNG")
                 if os.path.exists(os.path.join(folder, name))]
        result["inside"] = (result["status"] == 0 and len(shots) == 2
                            and shots[0] == shots[1]
                            and result["span"] > LONGEST_EARLIER_SCREEN)
        return result
    finally:
        shutil.rmtree(folder, ignore_errors=True)


def measure_floor(floor_program, cycles, seconds):
    folder = tempfile.mkdtemp(prefix="dos-floor-")
    try:
        shutil.copy(floor_program, os.path.join(folder, "HLTWAIT.COM"))
        result = run_dosbox(
            cycles, seconds, folder, "c:\\hltwait\r\n", [],
            ["wait", "STARTED.TXT", "sleep", str(DOS_PAGE_WAIT_FROM),
             "shot", "BEFORE.PNG"],
            ["key", "Escape"], "BEFORE.PNG")
        if result is not None:
            result["inside"] = result["status"] == 0
        return result
    finally:
        shutil.rmtree(folder, ignore_errors=True)


def assemble_floor(folder):
    obj = os.path.join(folder, "hltwait.o")
    program = os.path.join(folder, "HLTWAIT.COM")
    subprocess.run(["as", "--32", "-o", obj, FLOOR_SOURCE], check=True)
    subprocess.run(["objcopy", "-O", "binary", "-j", ".text", obj, program],
                   check=True)
    return program


def main():
    parser = argparse.ArgumentParser(description=__doc__.split("\n")[0])
    parser.add_argument("build")
    parser.add_argument("--runs", type=int, default=5)
    parser.add_argument("--seconds", type=float, default=5.0)
    options = parser.parse_args()
    for tool, package in (("dosbox", "dosbox"), ("Xvfb", "xvfb"),
                          ("xdotool", "xdotool"), ("mcopy", "mtools"),
                          ("as", "binutils"), ("objcopy", "binutils")):
        need(tool, package)
    build = os.path.abspath(options.build)
    linux_program = os.path.join(build, "startup")
    dos_dir = os.path.join(build, "dos")
    for needed in (linux_program, os.path.join(dos_dir, "DISK1.IMG")):
        if not os.path.exists(needed):
            sys.exit(f"{needed} is missing: build the targets startup and "
                     "dos_build first")
    scratch = tempfile.mkdtemp(prefix="dos-bench-tools-")
    floor_program = assemble_floor(scratch)

    results = {"linux": [], "auto": [], "max": [],
               "floor auto": [], "floor max": []}
    rejected = []
    for round_number in range(options.runs):
        print(f"round {round_number + 1} of {options.runs}", file=sys.stderr)
        measured = [("linux", lambda: measure_linux(linux_program,
                                                    options.seconds))]
        for cycles in ("auto", "max"):
            measured.append((f"floor {cycles}", lambda c=cycles: measure_floor(
                floor_program, c, options.seconds)))
            measured.append((cycles, lambda c=cycles: measure_startup(
                dos_dir, c, options.seconds)))
        for name, measure in measured:
            result = measure()
            if result is None or not result["inside"]:
                rejected.append(f"{name}, round {round_number + 1}")
            else:
                results[name].append(result)

    def values(name, key):
        return [r[key] for r in results[name]]

    def ratio(cycles):
        if not results[cycles] or not results["floor " + cycles]:
            return float("nan")
        return (statistics.median(values(cycles, "cpu"))
                / statistics.median(values("floor " + cycles, "cpu")))

    def verdict(met):
        return "met" if met else "not met"

    linux_size = os.path.getsize(linux_program)
    linux_stripped = stripped_size(linux_program, scratch)
    com_size = os.path.getsize(os.path.join(dos_dir, "STARTUP.COM"))
    rows = []
    title = values("linux", "title")
    rows.append(("Linux: exec to the complete title (ms)", spread(title, 1),
                 "< 20", verdict(title and max(title) < 20)))
    cpu = values("linux", "cpu")
    rows.append(("Linux: CPU at a page wait (CPU s per s)", spread(cpu, 4),
                 "< 0.001", verdict(cpu and max(cpu) < 0.001)))
    rows.append(("Linux: peak memory (MB)",
                 spread(values("linux", "memory"), 1), "none", ""))
    for cycles in ("auto", "max"):
        floor = "floor " + cycles
        rows.append((f"DOSBox cycles={cycles}: CPU, STARTUP.COM at a page "
                     "wait (CPU s per s)", spread(values(cycles, "cpu"), 3),
                     "by the ratio", ""))
        rows.append((f"DOSBox cycles={cycles}: CPU, HLTWAIT.COM (the floor)",
                     spread(values(floor, "cpu"), 3), "by the ratio", ""))
        rows.append((f"DOSBox cycles={cycles}: STARTUP.COM / floor (medians)",
                     f"{ratio(cycles):.2f}", "<= 1.2",
                     verdict(ratio(cycles) <= 1.2)))
        memory = values(cycles, "memory")
        floor_memory = values(floor, "memory")
        met = bool(memory and floor_memory and
                   statistics.median(memory)
                   <= statistics.median(floor_memory) + 1)
        rows.append((f"DOSBox cycles={cycles}: peak memory, STARTUP.COM / "
                     "floor (MB)", f"{spread(memory, 1)}; floor "
                     f"{spread(floor_memory, 1)}", "<= floor + 1", verdict(met)))
    spans = [r["span"] for name in results for r in results[name]]
    rows.append(("Span of every CPU window (s)", spread(spans, 3),
                 f"{options.seconds:.1f} within 1 %",
                 verdict(spans and all(abs(span / options.seconds - 1) <= 0.01
                                       for span in spans))))
    rows.append(("Size: STARTUP.COM, release (bytes)", str(com_size),
                 f"<= {LARGEST_COM}", verdict(com_size <= LARGEST_COM)))
    rows.append(("Size: Linux startup, unstripped / stripped (bytes)",
                 f"{linux_size} / {linux_stripped}", "none", ""))

    runs = {name: len(r) for name, r in results.items()}
    print(f"| Measure ({options.runs} rounds; min / median / max) | Result | "
          "Target | Met |")
    print("|---|---|---|---|")
    for measure, result, target, met in rows:
        print(f"| {measure} | {result} | {target} | {met} |")
    print()
    print("Valid runs: " + ", ".join(f"{n} {c}" for n, c in runs.items()))
    if rejected:
        print("Left out (the window was not wholly inside the wait, or the "
              "session failed): " + "; ".join(rejected))
    shutil.rmtree(scratch, ignore_errors=True)


if __name__ == "__main__":
    main()
