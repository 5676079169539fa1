#!/usr/bin/env python3
"""Measurements of the program on a terminal, printed as one table.

Runs the real program on a pseudo-terminal of 80x25 (bench/pty_run.py) in
a folder holding MENUDOS.TBC, answers its start-up queries as a terminal
with REP does, presses the space bar once each page shows its prompt and
lets it hand over to the stand-in module, timing the bytes as they arrive and reading the program's CPU time
(/proc/PID/schedstat) and voluntary context switches (/proc/PID/status,
the times it went to sleep: its wake-ups) at the points below. Each figure
is the minimum / median / maximum over RUNS runs, beside its target.

- exec to the first page: from exec until half a second after the first
  information page is complete;
- page wait: 3 s while the first page waits for the space bar;
- timed wait: 1.2 s inside the 36-tick pause after the title, beside a
  perl loop that only sleeps a tick at a time over the same span;
- drawing a window: from the space bar on the first page until the second
  page is complete (the first page removed, the second one opened);
- bytes: start to hand-over, once in 16 colours and once in 24-bit colour
  (COLORTERM=truecolor), against ncurses on the same frames
  (frame_bytes, built beside the program when ncursesw is there);
- first frame: exec to the end of the write that completes the title,
  beside exec to the end of the write that completes dialog's msgbox,
  interleaved in the same run;
- peak memory: the start-up module's high-water mark up to the hand-over,
  beside dialog's over its whole run (up to its end on Enter).

A missing tool ends the script with one line naming its Debian package.

Usage: measure.py [BUILD_FOLDER]   (default: build/default)
"""
import math
import os
import shutil
import statistics
import subprocess
import sys
import tempfile
import time

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)),
                                ".."))
from pty_run import (PtyRun, cpu_seconds, need, need_terminfo,  # noqa: E402
                     proc_field)

RUNS = 5
FIRST_FRAME_RUNS = 11  # wall times of a few ms: more runs, interleaved
TICK = 65536 / 1193182  # seconds per BIOS tick
FRAME_HZ = 28.322e6 / (900 * 449)  # VGA text mode's frame rate
BURST_GAP = 0.004       # reads closer than this belong to one frame
BLOCK = "\u2588".encode()
# The hand-over puts the terminal back first: it leaves the alternate screen.
HAND_OVER = b"\x1b[?1049l"
# The start-up queries: the kitty keyboard protocol, REP (XTGETTCAP), the
# device attributes; answered as a terminal with REP and without the kitty
# protocol does.
REPEAT_QUERY = b"\x1bP+q726570\x1b\\"
REPLIES = b"\x1bP1+r726570=257031256325\x1b\\\x1b[?62;22c"
# The program's last query, before the hand-over.
CURSOR_QUERY = b"\x1b[6n"
# What the program sends on the replies: no frame of the machine.
MODIFIED_KEYS = b"\x1b[>4;2m"
# Each page waits for the space bar once its prompt shows.
PAGE_PROMPT = "<Press [SPACE] To Go On>"
MODULE_PROMPT = "Press any key to end."


class Sample:
    """CPU time and voluntary context switches of a process, now."""

    def __init__(self, pid):
        self.at = time.monotonic()
        self.cpu = cpu_seconds(pid)
        self.wakeups = proc_field(pid, "voluntary_ctxt_switches")


def answer_and_watch(run, _data):
    """Answers the start-up queries once, and keeps the peak memory of the
    start-up module (up to the hand-over)."""
    if not getattr(run, "answered", False) and REPEAT_QUERY in run.output:
        run.answered = True
        run.send(REPLIES)
    if HAND_OVER not in run.output:
        run.peak_rss = max(getattr(run, "peak_rss", 0),
                           proc_field(run.pid, "VmHWM"))


def start(argv, folder, colorterm=None, answer=True):
    return PtyRun(argv, folder, colorterm=colorterm,
                  on_output=answer_and_watch if answer else None)


def wait_page(run, heading):
    """Reads until the page with `heading` waits for its key; the time of
    the read that completed it."""
    run.wait_screen(heading)
    return run.wait_screen(PAGE_PROMPT)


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


def pause_and_shown(times):
    """From the times of the frames from the title on: the pause (ms) from
    the title to the version window's first frame, and how long (ms) that
    window shows, to the first frame of its removal (the first after the
    long wait)."""
    version = times[1]
    removal = next(t for previous, t in zip(times[1:], times[2:])
                   if t - previous > 1.0)
    return (version - times[0]) * 1000, (removal - version) * 1000


def first_frame(argv, folder, marker, answer, end_key=None):
    """Seconds from exec to the end of the frame that holds `marker`, and,
    when `end_key` ends the program, its peak memory (MiB) over its whole
    run."""
    run = start(argv, folder, answer=answer)
    run.read_until(marker)
    run.read(0.05)
    frame = next(f for f in bursts(run.chunks) if marker in f[2])
    rss = None
    if end_key:
        # The peak up to the end: read until the process is gone (getrusage
        # would count the forked copy of this script before the exec).
        rss = proc_field(run.pid, "VmHWM")
        run.send(end_key)
        until = time.monotonic() + 5
        while run.process.poll() is None and time.monotonic() < until:
            rss = max(rss, proc_field(run.pid, "VmHWM"))
        rss /= 1024
    run.close()
    return frame[1] - run.started, rss


def full_run(startup, folder):
    """One run from exec to hand-over in 16 colours, with its figures."""
    figures = {}
    # The peer of the timed wait: a process that only sleeps a tick at a
    # time, measured over the same span.
    peer = subprocess.Popen(["perl", "-e", f"select(undef, undef, undef, {TICK})"
                             " while 1"])
    run = start([startup], folder)
    pid = run.pid
    run.read_until(BLOCK)
    run.read(0.2)
    quiet_from = len(run.chunks)
    a, peer_a = Sample(pid), Sample(peer.pid)
    run.read(1.2)
    b, peer_b = Sample(pid), Sample(peer.pid)
    peer.kill()
    peer.wait()
    if len(run.chunks) != quiet_from:
        sys.exit("measure: the screen changed inside the timed wait")
    figures["timed_cpu"] = (b.cpu - a.cpu) / (b.at - a.at) * 100
    figures["timed_peer_cpu"] = ((peer_b.cpu - peer_a.cpu) /
                                 (peer_b.at - peer_a.at) * 100)
    figures["timed_wakeups"] = (b.wakeups - a.wakeups) / (b.at - a.at)

    page_done = wait_page(run, "TRADEMARK")
    run.read(max(0.0, page_done + 0.5 - time.monotonic()))
    c = Sample(pid)
    figures["first_page_wakeups"] = c.wakeups
    figures["first_page_cpu"] = c.cpu * 1000
    run.read(3)
    d = Sample(pid)
    figures["page_cpu"] = (d.cpu - c.cpu) / (d.at - c.at) * 100
    figures["page_wakeups"] = d.wakeups - c.wakeups

    e = Sample(pid)
    run.send(b" ")
    drawn = wait_page(run, "LIABILITY")
    f = Sample(pid)
    span = drawn - e.at
    figures["drawing_cpu"] = (f.cpu - e.cpu) / span * 100
    # The key's own wake-up aside, per frame begun in the span.
    figures["drawing_wakeups"] = ((f.wakeups - e.wakeups - 1) /
                                  math.ceil(span * FRAME_HZ))

    run.send(b" ")
    wait_page(run, "LICENSE")
    run.send(b" ")
    run.read_until(HAND_OVER)
    run.wait_screen(MODULE_PROMPT)
    figures["module_rss"] = proc_field(pid, "VmHWM") / 1024
    run.send(b"q")
    run.wait(5)
    run.close()

    frames = [fr for fr in bursts(run.chunks) if fr[2] != MODIFIED_KEYS]
    title = next(i for i, fr in enumerate(frames) if BLOCK in fr[2])
    figures["pause"], figures["shown"] = pause_and_shown(
        [title_time(run.chunks)] + [fr[0] for fr in frames[title + 1:]])
    figures["bytes_sixteen"] = run.output.index(HAND_OVER) + len(HAND_OVER)
    figures["frames"] = frames
    figures["sends"] = run.sends[1:]  # the replies aside
    figures["title"] = title_time(run.chunks)
    figures["rss"] = run.peak_rss / 1024
    return figures


def truecolor_bytes(startup, folder):
    run = start([startup], folder, colorterm="truecolor")
    for page in ("TRADEMARK", "LIABILITY", "LICENSE"):
        wait_page(run, page)
        run.send(b" ")
    run.read_until(HAND_OVER)
    run.wait_screen(MODULE_PROMPT)
    run.send(b"q")
    run.wait(5)
    run.close()
    return run.output.index(HAND_OVER) + len(HAND_OVER)


def frame_counts(frame_bytes, folder, presses=()):
    """Per frame bytes as frame_bytes prints them: {column: [bytes]}, the
    keys pressed at the virtual times `presses` (ns)."""
    result = subprocess.run([frame_bytes] + [str(p) for p in presses],
                            cwd=folder, capture_output=True, text=True,
                            check=True)
    lines = result.stdout.splitlines()
    names = lines[0].split()[1:]
    columns = {name: [] for name in names}
    for line in lines[1:]:
        fields = line.split()
        if fields[0] == "presses":
            columns["presses"] = [int(t) for t in fields[1:]]
            continue
        for name, value in zip(names, fields[1:]):
            columns[name].append(int(value))
    return columns


def parts(times, gap=0.15):
    """Splits frame times where the screen stood still for `gap` or more."""
    groups = []
    for t in times:
        if groups and t - groups[-1][-1] < gap:
            groups[-1].append(t)
        else:
            groups.append([t])
    return groups


def title_time(chunks):
    return next(at for at, data in chunks if BLOCK in data)


def frame_deviation(figures, columns):
    """How far (ms) the frames of a real run lie from those of a headless
    run with the keys pressed at the same times after the title, from the
    title to the hand-over: the largest distance between a frame and the
    other run's frame within half a frame of it, how many frames have none
    there, and how far those are from the nearest frame of the other run.
    (Where a key comes, which cells show in which frame turns on the
    microsecond: a frame of a few cells may be in one run only, its cells
    a frame earlier or later in the other.)"""
    frames = figures["frames"]
    title = next(i for i, fr in enumerate(frames) if BLOCK in fr[2])
    end = next(i for i, fr in enumerate(frames) if CURSOR_QUERY in fr[2])
    # The query may follow the last frame at once.
    if frames[end][2] != CURSOR_QUERY:
        end += 1
    real = [fr[0] - figures["title"] for fr in frames[title + 1:end]] + [0.0]
    virtual = [(t - columns["at"][0]) / 1e9 for t in columns["at"]]

    half = 0.5 / FRAME_HZ
    distances = ([min(abs(a - b) for b in virtual) for a in real] +
                 [min(abs(b - a) for a in real) for b in virtual])
    matched = [d for d in distances if d < half]
    unmatched = [d for d in distances if d >= half] or [0.0]
    return (max(matched) * 1000, len(distances) - len(matched),
            max(unmatched) * 1000)


def spread(values, digits=1):
    low, mid, high = min(values), statistics.median(values), max(values)
    return f"{low:.{digits}f} / {mid:.{digits}f} / {high:.{digits}f}"


def main():
    build = sys.argv[1] if len(sys.argv) > 1 else "build/default"
    startup = os.path.abspath(os.path.join(build, "startup"))
    module = os.path.join(build, "MENUDOS.TBC")
    frame_bytes = os.path.abspath(
        os.path.join(build, "bench", "terminal", "frame_bytes"))
    need("perl", "perl")
    dialog = need("dialog", "dialog")
    need(frame_bytes, "libncurses-dev, then build again")
    need_terminfo("xterm-direct", "ncurses-term")
    folder = tempfile.mkdtemp()
    shutil.copy(module, os.path.join(folder, "MENUDOS.TBC"))
    runs, truecolor, ours, theirs, per_frame = [], [], [], [], []
    deviations = []
    try:
        for _ in range(RUNS):
            runs.append(full_run(startup, folder))
            truecolor.append(truecolor_bytes(startup, folder))
        for _ in range(FIRST_FRAME_RUNS):
            ours.append(first_frame([startup], folder, BLOCK, True))
            theirs.append(first_frame(
                [dialog, "--msgbox", "The course begins.", "8", "40"],
                folder, b"begins", False, end_key=b"\r"))
        per_frame = [frame_counts(frame_bytes, folder) for _ in range(RUNS)]
        # The same frames headless, the keys at the same times after the
        # title frame.
        title_at = per_frame[0]["at"][0]
        for r in runs:
            presses = [title_at + round((sent - r["title"]) * 1e9)
                       for sent in r["sends"][:3]]
            deviations.append(frame_deviation(
                r, frame_counts(frame_bytes, folder, presses)))
    finally:
        shutil.rmtree(folder)

    rows = []

    def row(name, values, target, met, digits=1):
        rows.append((name, spread(values, digits), target,
                     "" if met is None else ("met" if met else "NOT MET")))

    def column(key):
        return [r[key] for r in runs]

    row("Exec to first page +0.5 s: wake-ups (voluntary switches)",
        column("first_page_wakeups"), "<= 300",
        max(column("first_page_wakeups")) <= 300, 0)
    row("  CPU in that time (ms)", column("first_page_cpu"), "<= 15 ms",
        max(column("first_page_cpu")) <= 15)
    row("Page wait (3 s): CPU (% of a core)", column("page_cpu"), "< 0.1 %",
        max(column("page_cpu")) < 0.1, 4)
    row("  wake-ups", column("page_wakeups"), "0",
        max(column("page_wakeups")) == 0, 0)
    row("Timed wait (1.2 s of the pause): CPU (% of a core)",
        column("timed_cpu"), "median <= 2 x the peer's",
        statistics.median(column("timed_cpu")) <=
        2 * statistics.median(column("timed_peer_cpu")), 4)
    row("  peer: a perl loop sleeping a tick at a time, same span",
        column("timed_peer_cpu"), "(the peer)", None, 4)
    row("  wake-ups per second", column("timed_wakeups"),
        f"<= {1 / TICK:.1f} (one per tick)",
        max(column("timed_wakeups")) <= 1 / TICK + 0.5)
    row("Drawing a window: CPU (% of a core)", column("drawing_cpu"),
        "< 5 %", max(column("drawing_cpu")) < 5)
    row("  wake-ups per 70 Hz frame (the key's aside)",
        column("drawing_wakeups"), "<= 1", max(column("drawing_wakeups")) <= 1,
        2)

    if True:
        def total(name):
            return [sum(p[name]) for p in per_frame]

        for depth, label in (("sixteen", "16 colours"),
                             ("truecolor", "24-bit colour")):
            ncurses = total(f"ncurses_{depth}")
            real = column("bytes_sixteen") if depth == "sixteen" else truecolor
            row(f"Bytes, start to hand-over, {label}", real,
                f"<= 0.8 x ncurses ({statistics.median(ncurses):.0f})",
                max(real) <= 0.8 * min(ncurses), 0)
            for suffix, what in (("", "with REP"), ("_no_rep", "without REP")):
                mine = total(depth + suffix)
                row(f"  same frames, this renderer {what}", mine,
                    f"<= 0.8 x ncurses ({statistics.median(ncurses):.0f})",
                    max(m / n for m, n in zip(mine, ncurses)) <= 0.8, 0)
                over = [sum(a > b for a, b in zip(p[depth + suffix],
                                                  p[f"ncurses_{depth}"]))
                        for p in per_frame]
                worst = [max(a / b for a, b in zip(p[depth + suffix],
                                                   p[f"ncurses_{depth}"]) if b)
                         for p in per_frame]
                row(f"    frames with more bytes than ncurses (of "
                    f"{len(per_frame[0][depth])})", over, "0",
                    max(over) == 0, 0)
                row("    largest share of ncurses's bytes in one frame", worst,
                    "<= 1", max(worst) <= 1, 2)
        row("Frames at the headless run's times (keys at the same "
            "times): farthest apart (ms)", [d[0] for d in deviations],
            f"<= one frame ({1000 / FRAME_HZ:.1f})",
            max(d[0] for d in deviations) <= 1000 / FRAME_HZ)
        rows.append(("  frames of one run only (their cells a frame apart)",
                     spread([d[1] for d in deviations], 0), "", ""))
        # Read times on this loaded machine jitter by a few ms.
        row("    farthest from a frame of the other run (ms)",
            [d[2] for d in deviations],
            f"<= one frame + 3 ms ({1000 / FRAME_HZ + 3:.1f})",
            max(d[2] for d in deviations) <= 1000 / FRAME_HZ + 3)
    else:
        rows.append(("Bytes against ncurses", "frame_bytes not built", "", ""))

    ours_ms = [t * 1000 for t, _ in ours]
    if theirs:
        theirs_ms = [t * 1000 for t, _ in theirs]
        row("Exec to the complete title frame (ms)", ours_ms,
            f"<= dialog (median {statistics.median(theirs_ms):.1f})",
            statistics.median(ours_ms) <= statistics.median(theirs_ms))
        row("  dialog --msgbox, exec to its complete frame (ms)", theirs_ms,
            "(the peer)", None)
    else:
        row("Exec to the complete title frame (ms)", ours_ms,
            "dialog not installed", None)
    if per_frame:
        # The same spans headless, within a frame.
        pause, shown = pause_and_shown([t / 1e9 for t in per_frame[0]["at"]])
        frame_ms = 1000 / FRAME_HZ
        for key, name, virtual in (
                ("pause", "Pause, title to the version window (36 ticks)",
                 pause),
                ("shown", "Version window, to its removal (46 ticks)", shown)):
            row(f"{name} (ms)", column(key),
                f"headless {virtual:.1f} +- {frame_ms:.1f}",
                all(abs(p - virtual) <= frame_ms for p in column(key)))
    if theirs:
        dialog_rss = [rss for _, rss in theirs]
        row("Peak memory (RSS), start to hand-over (MiB)", column("rss"),
            f"<= dialog's msgbox (median {statistics.median(dialog_rss):.1f})",
            max(column("rss")) <= min(dialog_rss))
        row("  dialog --msgbox, its peak (MiB)", dialog_rss, "(the peer)",
            None)
    else:
        row("Peak memory (RSS), start to hand-over (MiB)", column("rss"),
            "dialog not installed", None)
    row("Peak memory (RSS), stand-in module (MiB)", column("module_rss"),
        f"<= the start-up module's ({statistics.median(column('rss')):.1f})",
        max(column("module_rss")) <= min(column("rss")))

    width = max(len(r[0]) for r in rows)
    value_width = max(len(r[1]) for r in rows)
    print(f"{RUNS} runs ({FIRST_FRAME_RUNS} for the first frame): "
          "min / median / max")
    print(f"{'Measurement':<{width}}  {'Result':>{value_width}}  Target")
    for name, value, target, met in rows:
        print(f"{name:<{width}}  {value:>{value_width}}  {target}  {met}")


if __name__ == "__main__":
    main()
