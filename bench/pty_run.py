"""A program on a pseudo-terminal, for the bench scripts.

PtyRun starts a program on a terminal of 80x25, keeps every read with its
time and follows what the terminal shows on a Screen of its own, so that a
script can wait for what is on the screen rather than for a pause in the
output (which a loaded machine makes anywhere). Each script imports it with
its folder's parent on sys.path.
"""
import fcntl
import os
import pty
import re
import select
import shutil
import signal
import struct
import subprocess
import sys
import termios
import time

ROWS, COLUMNS = 25, 80
# Waits for the screen give up after this long.
PATIENCE = 60.0
# The program's start-up queries (the kitty keyboard protocol, REP by
# XTGETTCAP, the device attributes), and the replies of a terminal with REP
# and without the kitty protocol.
REPEAT_QUERY = b"\x1bP+q726570\x1b\\"
REPLIES = b"\x1bP1+r726570=257031256325\x1b\\\x1b[?62;22c"


# Voluntary context switches from exec to the first page + 0.5 s: one per
# frame that shows something, and the key wait.
FIRST_PAGE_WAKEUPS = 12


def need(tool, package):
    """The path of `tool`, or the end of the script in one line naming the
    Debian package that has it."""
    path = shutil.which(tool) if os.sep not in tool else (
        tool if os.path.exists(tool) else None)
    if path is None:
        sys.exit(f"{os.path.basename(sys.argv[0])}: {tool} is missing "
                 f"(Debian package: {package})")
    return path


def need_terminfo(name, package):
    """Ends the script in one line when the terminfo entry `name` is not
    installed."""
    folders = ["/etc/terminfo", "/lib/terminfo", "/usr/share/terminfo"]
    if not any(os.path.exists(os.path.join(f, name[0], name))
               for f in folders):
        sys.exit(f"{os.path.basename(sys.argv[0])}: the terminfo entry "
                 f"{name} is missing (Debian package: {package})")


def answer_queries(run, _data=None):
    """Answers the start-up queries once, when they have come (as an
    on_output of PtyRun)."""
    if not getattr(run, "answered", False) and REPEAT_QUERY in run.output:
        run.answered = True
        run.send(REPLIES)


def proc_field(pid, name):
    """A number from /proc/PID/status (kB for sizes), 0 when not there."""
    try:
        with open(f"/proc/{pid}/status") as status:
            for line in status:
                if line.startswith(name + ":"):
                    return int(line.split()[1])
    except OSError:
        pass
    return 0


def cpu_seconds(pid):
    """CPU time the process has run so far (/proc/PID/schedstat)."""
    with open(f"/proc/{pid}/schedstat") as schedstat:
        return int(schedstat.read().split()[0]) / 1e9


# What the program sends, as far as the screen goes: a control sequence
# (CSI with its parameters), a string (DCS, OSC, APC up to ST or BEL), a
# two-byte escape, a control character, or text.
_TOKEN = re.compile(
    rb"\x1b\[([0-9;:<=>?]*)[ -/]*([@-~])"
    rb"|\x1b[P\]_^][^\x1b\x07]*(?:\x1b\\|\x07)"
    rb"|\x1b(.)"
    rb"|([\x00-\x1a\x1c-\x1f])"
    rb"|([^\x00-\x1f\x1b]+)", re.S)


class Screen:
    """The characters of an 80x25 terminal, as far as the sequences this
    project's programs send go (colours are not kept)."""

    def __init__(self):
        self.cells = [[" "] * COLUMNS for _ in range(ROWS)]
        self.row = self.col = 0
        self.wrap = False
        self.last = " "
        self.pending = b""

    def text(self):
        return "\n".join("".join(line) for line in self.cells)

    def __contains__(self, text):
        return any(text in "".join(line) for line in self.cells)

    def _put(self, char):
        if self.wrap:
            self.row, self.col, self.wrap = min(self.row + 1, ROWS - 1), 0, False
        self.cells[self.row][self.col] = char
        self.last = char
        if self.col == COLUMNS - 1:
            self.wrap = True
        else:
            self.col += 1

    def _erase(self, row, start, end):
        for col in range(start, end):
            self.cells[row][col] = " "

    def _csi(self, params, final):
        if params.startswith(b"?") or params.startswith(b">") or \
                params.startswith(b"<") or params.startswith(b"="):
            return
        numbers = [int(p) if p else 0 for p in params.split(b";")] \
            if params else []
        n = max(1, numbers[0]) if numbers else 1
        self.wrap = False if final not in b"mb" else self.wrap
        if final == b"H"[0] or final == b"f"[0]:
            self.row = min(ROWS, max(1, numbers[0] if numbers else 1)) - 1
            self.col = min(COLUMNS, max(1, numbers[1] if len(numbers) > 1
                                        else 1)) - 1
        elif final == b"C"[0]:
            self.col = min(COLUMNS - 1, self.col + n)
        elif final == b"D"[0]:
            self.col = max(0, self.col - n)
        elif final == b"A"[0]:
            self.row = max(0, self.row - n)
        elif final == b"B"[0]:
            self.row = min(ROWS - 1, self.row + n)
        elif final == b"G"[0]:
            self.col = min(COLUMNS, n) - 1
        elif final == b"X"[0]:
            self._erase(self.row, self.col, min(COLUMNS, self.col + n))
        elif final == b"K"[0]:
            self._erase(self.row, self.col, COLUMNS)
        elif final == b"J"[0] and numbers and numbers[0] == 2:
            for row in range(ROWS):
                self._erase(row, 0, COLUMNS)
        elif final == b"b"[0]:
            for _ in range(n):
                self._put(self.last)

    def feed(self, data):
        data = self.pending + data
        self.pending = b""
        at = 0
        for match in _TOKEN.finditer(data):
            if match.start() != at:
                break
            if match.group(3) is not None and match.group(3) in b"[P]_^":
                break  # a sequence or string whose rest is still to come
            at = match.end()
            if match.group(2) is not None:
                self._csi(match.group(1), match.group(2)[0])
            elif match.group(3) == b"E":
                self.row, self.col = min(self.row + 1, ROWS - 1), 0
                self.wrap = False
            elif match.group(4) == b"\r":
                self.col, self.wrap = 0, False
            elif match.group(4) == b"\n":
                self.row = min(self.row + 1, ROWS - 1)
            elif match.group(4) == b"\b":
                self.col, self.wrap = max(0, self.col - 1), False
            elif match.group(5) is not None:
                text = match.group(5)
                # A character split across reads waits for its rest.
                cut = len(text)
                for back in range(1, min(4, len(text)) + 1):
                    lead = text[-back]
                    if lead & 0xC0 == 0xC0:
                        size = 2 if lead < 0xE0 else 3 if lead < 0xF0 else 4
                        if back < size:
                            cut = len(text) - back
                        break
                    if lead & 0xC0 != 0x80:
                        break
                for char in text[:cut].decode("utf-8", "replace"):
                    self._put(char)
                at -= len(text) - cut
        self.pending = data[at:]


class PtyRun:
    """`argv` started on a terminal of its own in `folder`, with TERM
    `term`, LANG C.UTF-8 and COLORTERM only when `colorterm` is
    given. `on_output(run, data)` is called after each read. With
    `own_session` the program leads a session of its own with SIGINT and
    SIGQUIT at their defaults (as a foreground job has them), so that the
    terminal's Ctrl+C reaches its process group."""

    def __init__(self, argv, folder, colorterm=None, on_output=None,
                 own_session=False, keep=True, term="xterm-256color"):
        master, slave = pty.openpty()
        fcntl.ioctl(slave, termios.TIOCSWINSZ,
                    struct.pack("HHHH", ROWS, COLUMNS, 0, 0))
        env = {k: v for k, v in os.environ.items() if k != "COLORTERM"}
        env.update(TERM=term, LANG="C.UTF-8")
        if colorterm:
            env["COLORTERM"] = colorterm
        self.started = time.monotonic()
        self.process = subprocess.Popen(
            argv, stdin=slave, stdout=slave, stderr=slave, cwd=folder,
            env=env, start_new_session=own_session,
            preexec_fn=_default_interrupts if own_session else None)
        os.close(slave)
        self.master = master
        self.on_output = on_output
        self.keep = keep
        self.chunks = []  # (time, bytes), when `keep`
        self.sends = []   # times of what was typed
        self.output = bytearray()
        self._screen = Screen()
        self._unseen = []  # read, not yet on the screen
        self.rusage = None
        self.closed = False  # the terminal's other end is gone

    @property
    def screen(self):
        """What the terminal shows after the reads so far (worked out when
        asked, so that reading keeps up with the program)."""
        for data in self._unseen:
            self._screen.feed(data)
        self._unseen.clear()
        return self._screen

    @property
    def pid(self):
        return self.process.pid

    def read(self, seconds):
        """Reads for `seconds` (or until the other end closes)."""
        until = time.monotonic() + seconds
        while not self.closed:
            left = until - time.monotonic()
            if left <= 0:
                return
            if select.select([self.master], [], [], left)[0]:
                self._read_once()

    def _read_once(self):
        try:
            data = os.read(self.master, 65536)
        except OSError:
            data = b""
        if not data:
            self.closed = True
            return
        if self.keep:
            self.chunks.append((time.monotonic(), data))
            self.output += data
        else:
            self.output = self.output[-4096:] + data
        self._unseen.append(data)
        if self.on_output:
            self.on_output(self, data)

    def _until(self, done, what, seconds):
        until = time.monotonic() + seconds
        while not done():
            if self.closed or time.monotonic() > until:
                sys.exit(f"{os.path.basename(sys.argv[0])}: {what} did not "
                         f"appear within {seconds:.0f} s")
            if select.select([self.master], [], [], 0.05)[0]:
                self._read_once()

    def read_until(self, text, seconds=PATIENCE):
        """Reads until the bytes `text` have been sent."""
        self._until(lambda: text in self.output, repr(text), seconds)
        return self.chunks[-1][0] if self.chunks else time.monotonic()

    def wait_screen(self, text, seconds=PATIENCE):
        """Reads until the screen shows `text`; the time of the read that
        completed it."""
        self._until(lambda: text in self.screen, repr(text), seconds)
        return self.chunks[-1][0] if self.chunks else time.monotonic()

    def send(self, data):
        self.sends.append(time.monotonic())
        while data:
            data = data[os.write(self.master, data):]

    def signal(self, number):
        self.process.send_signal(number)

    def ended(self):
        return self.process.poll() is not None

    def wait(self, seconds=10):
        """Reads until the program ends; its exit status (its resource use
        in `rusage`)."""
        until = time.monotonic() + seconds
        while self.rusage is None:
            if self.process.returncode is not None:
                return self.process.returncode
            pid, status, usage = os.wait4(self.pid, os.WNOHANG)
            if pid:
                self.rusage = usage
                self.process.returncode = os.waitstatus_to_exitcode(status)
                break
            if time.monotonic() > until:
                return None
            if not self.closed:
                if select.select([self.master], [], [], 0.005)[0]:
                    self._read_once()
            else:
                time.sleep(0.005)
        return self.process.returncode

    def close(self):
        if self.rusage is None and self.process.poll() is None:
            self.process.kill()
        if self.rusage is None:
            self.process.wait()
        os.close(self.master)


def _default_interrupts():
    # The program keeps a signal its caller ignores ignored, so the ways
    # out are measured with their default action whatever the bench's own
    # shell ignores (nohup ignores SIGHUP).
    for number in (signal.SIGINT, signal.SIGQUIT, signal.SIGHUP,
                   signal.SIGTERM):
        signal.signal(number, signal.SIG_DFL)
