"""Figures for the bench scripts' tables: the spread of a measurement over
its runs and the stripped size of a program. Each script imports it with
its folder's parent on sys.path, as it does pty_run."""
import os
import statistics
import subprocess


def spread(values, digits=None):
    """min / median / max of `values`, each with `digits` decimals, or as
    they come (the median as short as it goes) without; "no valid run" for
    none."""
    if not values:
        return "no valid run"
    low, mid, high = min(values), statistics.median(values), max(values)
    if digits is None:
        return f"{low} / {mid:g} / {high}"
    return " / ".join(f"{v:.{digits}f}" for v in (low, mid, high))


def stripped_size(program, folder):
    """The bytes of `program` once stripped (a copy in `folder`, removed)."""
    copy = os.path.join(folder, os.path.basename(program) + ".stripped")
    subprocess.run(["strip", "-o", copy, program], check=True)
    size = os.path.getsize(copy)
    os.remove(copy)
    return size
