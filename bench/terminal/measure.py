#!/usr/bin/env python3
"""Measurements of the program on a terminal, printed as one table.

Runs the real program on a pseudo-terminal of 80x25 (bench/pty_run.py) in
a folder holding MENUDOS.TBC, answers its start-up queries as a terminal
with REP does, presses the space bar once each page shows its prompt and
lets it hand over to the stand-in module, timing the bytes as they arrive
and reading the program's CPU time (/proc/PID/schedstat) and voluntary
context switches (/proc/PID/status, the times it went to sleep: its
wake-ups) at the points below. Each figure is the minimum / median /
maximum over RUNS runs, beside its target; each verdict follows the rule
its target states.

- exec to the first page: from exec until half a second after the first
  information page is complete;
- page wait: 3 s while the first page waits for the space bar;
- timed wait: 1.2 s inside the 36-tick pause after the title, beside a
  perl loop that only sleeps a tick at a time over the same span;
- drawing a window: from the space bar on the first page until the second
  page is complete (the first page removed, the second one opened);
- bytes: start to hand-over, once each in 16 colours (TERM=xterm), 256
  colours (TERM=xterm-256color) and 24-bit colour (COLORTERM=truecolor),
  against the lower bound for the same frames
  (lower_bound.py; the bytes of the run that are no frame counted as
  sent) and against ncurses on the same frames (frame_bytes); a table of
  every frame's bytes follows;
- first frame: exec to the end of the write that completes the title,
  beside exec to the end of the write that completes dialog's msgbox,
  interleaved in the same run (and beside a peer build's title and first
  output, when one is given);
- peak memory: the start-up module's high-water mark up to the hand-over,
  beside dialog's over its whole run (up to its end on Enter);
- first frame, answers split: the same, the answers coming as a slow link
  delivers them, their first Esc byte alone and the rest 80 ms later;
- pastes of 1, 10 and 100 MB at the first page's key wait: the peak memory
  they add and their CPU per MB, beside `cat` reading the same bytes from
  a raw pty;
- the stripped start-up module's size.

A missing tool ends the script with one line naming its Debian package.

Usage: measure.py [BUILD_FOLDER [PEER_BUILD_FOLDER]]   (default:
build/default; a peer, e.g. a build of an earlier commit, is timed in the
same run)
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
from figures import spread, stripped_size  # noqa: E402
from pty_run import (FIRST_PAGE_WAKEUPS, REPLIES, PtyRun,  # noqa: E402
                     answer_queries, cpu_seconds,
                     need,
                     need_terminfo, proc_field)
import lower_bound  # noqa: E402

RUNS = 5
FIRST_FRAME_RUNS = 11  # wall times of a few ms: more runs, interleaved
PASTES = (1, 10, 100)  # MB
PASTE_RUNS = 3
TICK = 65536 / 1193182  # seconds per BIOS tick
FRAME_HZ = 28.322e6 / (900 * 449)  # VGA text mode's frame rate
BURST_GAP = 0.004       # reads closer than this belong to one frame
# The title bar's right end, a half block (full blocks are drawn as blanks
# of their colour).
TITLE_MARK = "\u258c".encode()
# The hand-over puts the terminal back first: it leaves the alternate screen.
HAND_OVER = b"\x1b[?1049l"
# The device attributes, asked for last.
ATTRIBUTES_QUERY = b"\x1b[c"
# A slow link delivers the answers' first Esc byte alone, the rest later.
SPLIT_DELAY = 0.08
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
    answer_queries(run)
    if HAND_OVER not in run.output:
        run.peak_rss = max(getattr(run, "peak_rss", 0),
                           proc_field(run.pid, "VmHWM"))


def start(argv, folder, colorterm=None, answer=True, term="xterm"):
    """`argv` on a terminal of 16 colours, or as `term` and `colorterm`
    say."""
    return PtyRun(argv, folder, colorterm=colorterm, term=term,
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


def split_answer_title(startup, folder):
    """Seconds from exec to the end of the title frame, the answers to the
    start-up queries split SPLIT_DELAY after their first Esc byte."""
    run = start([startup], folder, answer=False)
    run.read_until(ATTRIBUTES_QUERY)
    run.send(REPLIES[:1])
    run.read(SPLIT_DELAY)
    run.send(REPLIES[1:])
    run.read_until(TITLE_MARK)
    run.read(0.05)
    frame = next(f for f in bursts(run.chunks) if TITLE_MARK in f[2])
    run.close()
    return frame[1] - run.started


def first_frame(argv, folder, marker, answer, end_key=None):
    """Seconds from exec to the end of the frame that holds `marker`; when
    `end_key` ends the program, its peak memory (MiB) over its whole run;
    and seconds from exec to its first output."""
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
    return frame[1] - run.started, rss, run.chunks[0][0] - run.started


def full_run(startup, folder):
    """One run from exec to hand-over in 16 colours, with its figures."""
    figures = {}
    # The peer of the timed wait: a process that only sleeps a tick at a
    # time, measured over the same span.
    peer = subprocess.Popen(["perl", "-e", f"select(undef, undef, undef, {TICK})"
                             " while 1"])
    run = start([startup], folder)
    pid = run.pid
    run.read_until(TITLE_MARK)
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
    title = next(i for i, fr in enumerate(frames) if TITLE_MARK in fr[2])
    figures["pause"], figures["shown"] = pause_and_shown(
        [title_time(run.chunks)] + [fr[0] for fr in frames[title + 1:]])
    figures["bytes_sixteen"] = run.output.index(HAND_OVER) + len(HAND_OVER)
    figures["frames"] = frames
    figures["sends"] = run.sends[1:]  # the replies aside
    # The version window's first frame: where the frames of this run and a
    # headless one are laid side by side (the title itself may wait a
    # frame for the answers to the start-up queries).
    figures["anchor"] = frames[title + 1][0]
    figures["rss"] = run.peak_rss / 1024
    return figures


def colour_bytes(startup, folder, colorterm=None, term="xterm-256color"):
    """Bytes from start to hand-over in 24-bit colour (COLORTERM given)
    or in 256 colours."""
    run = start([startup], folder, colorterm=colorterm, term=term)
    for page in ("TRADEMARK", "LIABILITY", "LICENSE"):
        wait_page(run, page)
        run.send(b" ")
    run.read_until(HAND_OVER)
    run.wait_screen(MODULE_PROMPT)
    run.send(b"q")
    run.wait(5)
    run.close()
    return run.output.index(HAND_OVER) + len(HAND_OVER)


def frame_counts(frame_bytes, folder, presses=(), frames=None):
    """Per frame bytes as frame_bytes prints them: {column: [bytes]}, the
    keys pressed at the virtual times `presses` (ns); with `frames`, the
    frames themselves in that file."""
    extra = ["--frames", frames] if frames else []
    result = subprocess.run([frame_bytes] + extra + [str(p) for p in presses],
                            cwd=folder, capture_output=True, text=True)
    if result.returncode != 0:
        sys.exit(f"measure: frame_bytes: {result.stderr.strip()}")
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


def paste(startup, folder, megabytes):
    """Pastes `megabytes` MB at the first page's key wait: the peak memory
    it adds (KiB) and the CPU it takes (ms)."""
    run = start([startup], folder)
    wait_page(run, "TRADEMARK")
    return paste_into(run, megabytes)


def cat_paste(folder, megabytes):
    """The same paste read by cat from a raw pty: what the kernel's own
    part costs."""
    run = PtyRun(["sh", "-c", "stty raw -echo && echo ready && "
                  "exec cat >/dev/null"], folder)
    run.read_until(b"ready")
    return paste_into(run, megabytes)


def paste_into(run, megabytes):
    """Pastes `megabytes` MB into `run`, which waits for input: the peak
    memory it adds (KiB) and the CPU it takes (ms)."""
    run.read(0.2)
    peak, cpu = proc_field(run.pid, "VmHWM"), cpu_seconds(run.pid)
    piece = b"x" * 65536
    for _ in range(megabytes * 16):
        run.send(piece)
        run.read(0)
    # The last piece taken: the program's CPU time stands still.
    while True:
        before = cpu_seconds(run.pid)
        run.read(0.1)
        if cpu_seconds(run.pid) == before:
            break
    added = proc_field(run.pid, "VmHWM") - peak
    used = (cpu_seconds(run.pid) - cpu) * 1000
    run.close()
    return added, used


def title_time(chunks):
    return next(at for at, data in chunks if TITLE_MARK in data)


def frame_deviation(figures, columns):
    """How far (ms) the frames of a real run lie from those of a headless
    run with the keys pressed at the same times after the version window's
    first frame, from that frame to the hand-over: the largest distance between a frame and the
    other run's frame within half a frame of it, how many frames have none
    there, and how far those are from the nearest frame of the other run.
    (Where a key comes, which cells show in which frame turns on the
    microsecond: a frame of a few cells may be in one run only, its cells
    a frame earlier or later in the other.)"""
    frames = figures["frames"]
    title = next(i for i, fr in enumerate(frames) if TITLE_MARK in fr[2])
    end = next(i for i, fr in enumerate(frames) if CURSOR_QUERY in fr[2])
    # The query may follow the last frame at once.
    if frames[end][2] != CURSOR_QUERY:
        end += 1
    real = [fr[0] - figures["anchor"] for fr in frames[title + 1:end]]
    virtual = [(t - columns["at"][1]) / 1e9 for t in columns["at"][1:]]

    half = 0.5 / FRAME_HZ
    distances = ([min(abs(a - b) for b in virtual) for a in real] +
                 [min(abs(b - a) for a in real) for b in virtual])
    matched = [d for d in distances if d < half]
    unmatched = [d for d in distances if d >= half] or [0.0]
    return (max(matched) * 1000, len(distances) - len(matched),
            max(unmatched) * 1000)


def per_frame_table(columns, bounds):
    """The bytes of each frame, printed as a table."""
    print()
    print("Bytes per frame (the same frames headless): lower bound / this "
          "renderer with REP / ncurses")
    print()
    print("| Frame | Shows at (ms) | 16 colours | 24-bit colour |")
    print("|---|---|---|---|")
    first = columns["at"][0]
    for i, at in enumerate(columns["at"]):
        print(f"| {i} | {(at - first) / 1e6:.1f} | "
              f"{bounds['sixteen'][i]} / {columns['sixteen'][i]} / "
              f"{columns['ncurses_sixteen'][i]} | "
              f"{bounds['truecolor'][i]} / {columns['truecolor'][i]} / "
              f"{columns['ncurses_truecolor'][i]} |")
    print(f"| all | | {sum(bounds['sixteen'])} / {sum(columns['sixteen'])} / "
          f"{sum(columns['ncurses_sixteen'])} | "
          f"{sum(bounds['truecolor'])} / {sum(columns['truecolor'])} / "
          f"{sum(columns['ncurses_truecolor'])} |")


def main():
    build = sys.argv[1] if len(sys.argv) > 1 else "build/default"
    peer_build = sys.argv[2] if len(sys.argv) > 2 else None
    startup = os.path.abspath(os.path.join(build, "startup"))
    peer = os.path.abspath(os.path.join(peer_build, "startup")) \
        if peer_build else None
    module = os.path.join(build, "MENUDOS.TBC")
    frame_bytes = os.path.abspath(
        os.path.join(build, "bench", "terminal", "frame_bytes"))
    need("perl", "perl")
    need("strip", "binutils")
    dialog = need("dialog", "dialog")
    need(frame_bytes, "libncurses-dev, then build again")
    need_terminfo("xterm-direct", "ncurses-term")
    folder = tempfile.mkdtemp()
    shutil.copy(module, os.path.join(folder, "MENUDOS.TBC"))
    frames_file = os.path.join(folder, "frames")
    runs, truecolor, ours, theirs, peers, per_frame = [], [], [], [], [], []
    indexed = []
    deviations, pastes, cat_pastes, split = [], {}, {}, []
    try:
        for _ in range(RUNS):
            runs.append(full_run(startup, folder))
            truecolor.append(colour_bytes(startup, folder, "truecolor"))
            indexed.append(colour_bytes(startup, folder))
        for _ in range(FIRST_FRAME_RUNS):
            ours.append(first_frame([startup], folder, TITLE_MARK, True))
            if peer:
                peers.append(first_frame([peer], folder, TITLE_MARK, True))
            split.append(split_answer_title(startup, folder))
            theirs.append(first_frame(
                [dialog, "--msgbox", "The course begins.", "8", "40"],
                folder, b"begins", False, end_key=b"\r"))
        for megabytes in PASTES:
            pastes[megabytes], cat_pastes[megabytes] = [], []
            for _ in range(PASTE_RUNS):
                pastes[megabytes].append(paste(startup, folder, megabytes))
                cat_pastes[megabytes].append(cat_paste(folder, megabytes))
        per_frame = [frame_counts(frame_bytes, folder, frames=frames_file)]
        per_frame += [frame_counts(frame_bytes, folder)
                      for _ in range(RUNS - 1)]
        frames = lower_bound.read_frames(frames_file)
        # The same frames headless, the keys at the same times after the
        # version window's first frame.
        anchor_at = per_frame[0]["at"][1]
        for r in runs:
            presses = [anchor_at + round((sent - r["anchor"]) * 1e9)
                       for sent in r["sends"][:3]]
            deviations.append(frame_deviation(
                r, frame_counts(frame_bytes, folder, presses)))
        sizes = [stripped_size(startup, folder)]
        if peer:
            sizes.append(stripped_size(peer, folder))
    finally:
        shutil.rmtree(folder)
    bounds = {depth: lower_bound.bounds(frames, depth)
              for depth in ("sixteen", "truecolor", "indexed")}

    rows = []

    def row(name, values, target, met, digits=1):
        rows.append((name, spread(values, digits), target,
                     "" if met is None else ("met" if met else "NOT MET")))

    def column(key):
        return [r[key] for r in runs]

    def every(values, limit):
        return max(values) <= limit

    row("Exec to first page + 0.5 s: voluntary context switches",
        column("first_page_wakeups"), f"<= {FIRST_PAGE_WAKEUPS} in every run",
        every(column("first_page_wakeups"), FIRST_PAGE_WAKEUPS), 0)
    row("  the same span: CPU (ms)", column("first_page_cpu"),
        "<= 15 in every run", every(column("first_page_cpu"), 15))
    row("Page wait (3 s): CPU (% of a core)", column("page_cpu"),
        "< 0.1 in every run", max(column("page_cpu")) < 0.1, 4)
    row("  the same: wake-ups", column("page_wakeups"), "0 in every run",
        every(column("page_wakeups"), 0), 0)
    peer_timed = statistics.median(column("timed_peer_cpu"))
    row("Timed wait (1.2 s of the pause): CPU (% of a core)",
        column("timed_cpu"), f"median <= 2 x the peer's ({2 * peer_timed:.4f})",
        statistics.median(column("timed_cpu")) <= 2 * peer_timed, 4)
    row("  peer: a perl loop sleeping a tick at a time, same span",
        column("timed_peer_cpu"), "(the peer)", None, 4)
    row("  the same: wake-ups per second", column("timed_wakeups"),
        f"<= {1 / TICK:.1f} (one per tick) in every run",
        every(column("timed_wakeups"), 1 / TICK + 0.5))
    row("Drawing a window: CPU (% of a core)", column("drawing_cpu"),
        "< 5 in every run", max(column("drawing_cpu")) < 5)
    row("  the same: wake-ups per 70 Hz frame (the key's aside)",
        column("drawing_wakeups"), "<= 1 in every run",
        every(column("drawing_wakeups"), 1), 2)

    def total(name):
        return [sum(p[name]) for p in per_frame]

    for depth, label in (("sixteen", "16 colours"),
                         ("truecolor", "24-bit colour")):
        real = column("bytes_sixteen") if depth == "sixteen" else truecolor
        mine = statistics.median(total(depth))
        bound = sum(bounds[depth])
        ncurses = statistics.median(total(f"ncurses_{depth}"))
        # What is no frame (the modes, the queries, the clears at either
        # end) counts as sent in the run's bound.
        run_bound = [r - mine + bound for r in real]
        row(f"Bytes, start to hand-over, {label}", real,
            "<= 1.05 x the run's lower bound in every run",
            all(r <= 1.05 * b for r, b in zip(real, run_bound)), 0)
        row("  share of the run's lower bound (its frames at the bound, "
            "the rest as sent)", [r / b for r, b in zip(real, run_bound)],
            "<= 1.05 in every run",
            all(r <= 1.05 * b for r, b in zip(real, run_bound)), 3)
        rows.append(("  the same frames headless: lower bound / this "
                     "renderer with REP / ncurses",
                     f"{bound} / {mine:.0f} / {ncurses:.0f}",
                     f"renderer <= 0.8 x ncurses ({0.8 * ncurses:.0f})",
                     "met" if mine <= 0.8 * ncurses else "NOT MET"))
        no_rep = total(depth + "_no_rep")
        row("  this renderer without REP, the same frames", no_rep,
            f"<= 0.8 x ncurses ({0.8 * ncurses:.0f}) in every run",
            every(no_rep, 0.8 * ncurses), 0)
        over = [sum(a > b for a, b in zip(p[depth + suffix],
                                          p[f"ncurses_{depth}"]))
                for p in per_frame for suffix in ("", "_no_rep")]
        row(f"  frames with more bytes than ncurses (of "
            f"{len(per_frame[0][depth])}, with or without REP)", over,
            "0 in every run", every(over, 0), 0)
    # 256 colours: the renderer alone (ncurses has no peer run here).
    mine = statistics.median(total("indexed"))
    run_bound = [r - mine + sum(bounds["indexed"]) for r in indexed]
    row("Bytes, start to hand-over, 256 colours", indexed,
        "<= 1.05 x the run's lower bound in every run",
        all(r <= 1.05 * b for r, b in zip(indexed, run_bound)), 0)
    rows.append(("  the same frames headless: lower bound / this renderer "
                 "with REP / without",
                 f"{sum(bounds['indexed'])} / {mine:.0f} / "
                 f"{statistics.median(total('indexed_no_rep')):.0f}", "", ""))
    row("Frames at the headless run's times (keys at the same "
        "times): farthest apart (ms)", [d[0] for d in deviations],
        f"<= one frame ({1000 / FRAME_HZ:.1f}) in every run",
        every([d[0] for d in deviations], 1000 / FRAME_HZ))
    rows.append(("  frames of one run only (their cells a frame apart)",
                 spread([d[1] for d in deviations], 0), "", ""))
    # Read times on a loaded machine jitter by a few ms.
    row("    farthest from a frame of the other run (ms)",
        [d[2] for d in deviations],
        f"<= one frame + 3 ms ({1000 / FRAME_HZ + 3:.1f}) in every run",
        every([d[2] for d in deviations], 1000 / FRAME_HZ + 3))

    ours_ms = [t * 1000 for t, _, _ in ours]
    theirs_ms = [t * 1000 for t, _, _ in theirs]
    row("Exec to the complete title frame (ms)", ours_ms,
        f"median <= dialog's ({statistics.median(theirs_ms):.1f})",
        statistics.median(ours_ms) <= statistics.median(theirs_ms))
    row("  dialog --msgbox, exec to its complete frame (ms)", theirs_ms,
        "(the peer)", None)
    # The first frame waits for the answers a frame at most, the rest of a
    # split answer not at all.
    frame_ms = 1000 / FRAME_HZ
    split_ms = [t * 1000 for t in split]
    row(f"  answers split {SPLIT_DELAY * 1000:.0f} ms after their Esc, exec "
        "to the complete title (ms)", split_ms,
        f"median <= the title's + one frame "
        f"({statistics.median(ours_ms) + frame_ms:.1f})",
        statistics.median(split_ms) <= statistics.median(ours_ms) + frame_ms)
    if peers:
        # The title waits for the answers to the start-up queries, which
        # the peer may not: how fast each starts shows in its first output.
        row(f"  peer build {peer_build}, exec to its complete title (ms)",
            [t * 1000 for t, _, _ in peers], "(the peer)", None)
        ours_start = [s * 1000 for _, _, s in ours]
        peers_start = [s * 1000 for _, _, s in peers]
        row("Exec to the first output (ms)", ours_start,
            f"median <= the peer build's ({statistics.median(peers_start):.2f})",
            statistics.median(ours_start) <= statistics.median(peers_start), 2)
        row(f"  peer build {peer_build}", peers_start, "(the peer)", None, 2)
    # The same spans headless, within a frame.
    pause, shown = pause_and_shown([t / 1e9 for t in per_frame[0]["at"]])
    for key, name, virtual in (
            ("pause", "Pause, title to the version window (36 ticks)", pause),
            ("shown", "Version window, to its removal (46 ticks)", shown)):
        row(f"{name} (ms)", column(key),
            f"headless {virtual:.1f} +- {frame_ms:.1f} in every run",
            all(abs(p - virtual) <= frame_ms for p in column(key)))
    dialog_rss = [rss for _, rss, _ in theirs]
    row("Peak memory (RSS), start to hand-over (MiB)", column("rss"),
        f"<= dialog's least peak ({min(dialog_rss):.1f}) in every run",
        every(column("rss"), min(dialog_rss)))
    row("  dialog --msgbox, its peak over its whole run (MiB)", dialog_rss,
        "(the peer)", None)
    row("Peak memory (RSS), stand-in module (MiB)", column("module_rss"),
        f"<= the start-up module's least ({min(column('rss')):.1f}) in "
        "every run", every(column("module_rss"), min(column("rss"))))
    for megabytes, results in pastes.items():
        row(f"Paste of {megabytes} MB at a key wait: peak memory added (KiB)",
            [added for added, _ in results], "<= 64 in every run",
            every([added for added, _ in results], 64), 0)
        cat_per_mb = [used / megabytes for _, used in cat_pastes[megabytes]]
        row("  its CPU per MB pasted, against cat's (ms)",
            [used / megabytes for _, used in results],
            f"median <= 2 x cat's ({2 * statistics.median(cat_per_mb):.1f})",
            statistics.median([used / megabytes for _, used in results]) <=
            2 * statistics.median(cat_per_mb))
        row("  cat reading it from a raw pty, CPU per MB (ms)", cat_per_mb,
            "(the peer)", None)
        row("  its CPU per MB pasted (ms)",
            [used / megabytes for _, used in results],
            "linear: median within 1.5 x the 1 MB paste's",
            statistics.median([used / megabytes for _, used in results]) <=
            1.5 * statistics.median([used for _, used in pastes[PASTES[0]]])
            / PASTES[0])
    rows.append(("Stripped start-up module (bytes)", str(sizes[0]),
                 "<= 163840 (160 KiB)",
                 "met" if sizes[0] <= 163840 else "NOT MET"))
    if peer:
        rows.append((f"  peer build {peer_build}", str(sizes[1]),
                     "(the peer)", ""))

    print(f"{RUNS} runs ({FIRST_FRAME_RUNS} for the first frame, "
          f"{PASTE_RUNS} for each paste): min / median / max")
    print()
    print("| Measurement | min / median / max | Target | Verdict |")
    print("|---|---|---|---|")
    for name, value, target, met in rows:
        print(f"| {name.strip()} | {value} | {target} | {met} |")
    per_frame_table(per_frame[0], bounds)


if __name__ == "__main__":
    main()
