#include "platform/terminal/terminal_session.h"

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/ioctl.h>
#include <sys/stat.h>
#include <time.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string>

#include "platform/terminal/monotonic_clock.h"

namespace terminal {
namespace {

// The time a way out gives the terminal for the bytes that put it back.
constexpr std::int64_t kPutBackTime = 100 * kNanosPerMillisecond;
// The time for them once the terminal's unread output is dropped.
constexpr std::int64_t kAfterDropTime = 20 * kNanosPerMillisecond;
// The time for a report after them: every way out ends within 200 ms.
constexpr std::int64_t kReportTime = 50 * kNanosPerMillisecond;
// CAN: ends a control sequence that was cut short.
constexpr char kCancel[] = "\x18";

// What a crash signal restores, prepared while nothing goes wrong.
struct CrashRestore {
  int output = -1;
  bool rawMode = false;
  int sharedFlags = -1;
  termios original{};
  char bytes[1024] = {};
  std::size_t length = 0;
  // The last output went out only in part.
  volatile sig_atomic_t cutShort = 0;
};
CrashRestore crashRestore;

struct Opened {
  int descriptor = -1;
  bool shared = false;
};

// A new open file description of the terminal behind `descriptor`, so that
// its flags do not touch the one the shell shares; -1 (errno set) when the
// terminal cannot be opened again.
int Reopen(int descriptor, int flags) {
  flags |= O_CLOEXEC | O_NOCTTY;
  // The descriptor's link in /proc opens its terminal anew; its name does
  // where there is no /proc.
  const std::string link = "/proc/self/fd/" + std::to_string(descriptor);
  const int opened = open(link.c_str(), flags);
  if (opened >= 0 || errno != ENOENT) return opened;
  const char* name = ttyname(descriptor);
  return open(name != nullptr ? name : "/dev/tty", flags);
}

// Reopen, or where the terminal cannot be opened again (its device belongs
// to another user, as after su) the inherited descriptor duplicated: its
// flags are then changed only while in raw mode, and input is read only
// when poll says so.
Opened ReopenOrShare(int descriptor, int flags) {
  const int opened = Reopen(descriptor, flags);
  if (opened >= 0) return {opened, false};
  return {fcntl(descriptor, F_DUPFD_CLOEXEC, 0), true};
}

// Whether the C library's termios begins with the kernel's (four flag
// words, the line discipline, 19 control characters), as on most
// architectures; on the others tcsetattr converts it.
constexpr bool kKernelTermiosPrefix =
    offsetof(termios, c_oflag) == sizeof(tcflag_t) &&
    offsetof(termios, c_line) == 4 * sizeof(tcflag_t) &&
    offsetof(termios, c_cc) == offsetof(termios, c_line) + 1 && NCCS >= 19;

// Async-signal-safe: sets the terminal's modes in one call. The C
// library's tcsetattr also reads them before and after, to report a
// character size or parity the driver did not take: of those the program
// changes only the character size (to 8 bits, for raw mode), and goes on
// whatever the driver took.
void SetModes(int descriptor, const termios& modes) {
  if constexpr (kKernelTermiosPrefix)
    ioctl(descriptor, TCSETS, &modes);
  else
    tcsetattr(descriptor, TCSANOW, &modes);
}

// Async-signal-safe: writes `bytes` to a non-blocking `descriptor`, waiting
// for room until `deadline` (monotonic); true when all went out.
bool WriteUntil(int descriptor, const char* bytes, std::size_t length,
                std::int64_t deadline) {
  while (length > 0) {
    const ssize_t written = write(descriptor, bytes, length);
    if (written > 0) {
      bytes += written;
      length -= static_cast<std::size_t>(written);
      continue;
    }
    if (written < 0 && errno == EINTR) continue;
    if (written < 0 && errno != EAGAIN) return false;
    const std::int64_t left = deadline - MonotonicNanos();
    if (left <= 0) return false;
    pollfd room = {descriptor, POLLOUT, 0};
    const timespec timeout = {0, static_cast<long>(left)};
    ppoll(&room, 1, &timeout, nullptr);
  }
  return true;
}

// Async-signal-safe: `leave` within kPutBackTime, after CAN when the last
// output went out only in part (what it still held is of no use now). A
// terminal that does not take them in that time loses what it has not
// read (it reads nothing, and would otherwise keep what it shows now), and
// gets CAN and `leave` once more.
void PutBack(int descriptor, bool cutShort, const char* leave,
             std::size_t leaveLength) {
  const std::int64_t deadline = MonotonicNanos() + kPutBackTime;
  if (WriteUntil(descriptor, kCancel, cutShort ? 1 : 0, deadline) &&
      WriteUntil(descriptor, leave, leaveLength, deadline))
    return;
  tcflush(descriptor, TCOFLUSH);
  const std::int64_t retry = MonotonicNanos() + kAfterDropTime;
  if (WriteUntil(descriptor, kCancel, 1, retry))
    WriteUntil(descriptor, leave, leaveLength, retry);
}

bool SameTerminal(int a, int b) {
  struct stat first {};
  struct stat second {};
  return fstat(a, &first) == 0 && fstat(b, &second) == 0 &&
         S_ISCHR(first.st_mode) && first.st_rdev == second.st_rdev;
}

}  // namespace

TerminalSession::~TerminalSession() {
  if (input_ >= 0) close(input_);
  if (output_ >= 0 && output_ != input_) close(output_);
}

int TerminalSession::Open() {
  // The modes, read once: standard input is a terminal, and they are the
  // ones to put back.
  if (tcgetattr(STDIN_FILENO, &original_) != 0) return ENOTTY;
  // Standard output on that same terminal, as is usual: one description
  // of our own serves both ways.
  const bool sameTerminal = SameTerminal(STDIN_FILENO, STDOUT_FILENO);
  if (!sameTerminal && !isatty(STDOUT_FILENO)) return ENOTTY;
  if (sameTerminal)
    input_ = output_ = Reopen(STDIN_FILENO, O_RDWR | O_NONBLOCK);
  if (input_ < 0) {
    const Opened input = ReopenOrShare(STDIN_FILENO, O_RDONLY | O_NONBLOCK);
    input_ = input.descriptor;
    inputShared_ = input.shared;
    if (input_ < 0) return errno;
    const Opened output = ReopenOrShare(STDOUT_FILENO, O_WRONLY | O_NONBLOCK);
    output_ = output.descriptor;
    if (output_ < 0) return errno;
    if (output.shared) sharedFlags_ = fcntl(output_, F_GETFL);
  }
  crashRestore.output = output_;
  crashRestore.original = original_;
  crashRestore.sharedFlags = sharedFlags_;
  applied_ = true;
  return 0;
}

void TerminalSession::Apply(const Undo& undo) {
  if (undo.rawMode) {
    ReapplyRawMode();
    if (sharedFlags_ >= 0) fcntl(output_, F_SETFL, sharedFlags_ | O_NONBLOCK);
  } else {
    pending_.append(undo.enter);
  }
}

void TerminalSession::ReapplyRawMode() const {
  termios raw = original_;
  raw.c_iflag &= ~static_cast<tcflag_t>(IGNBRK | BRKINT | PARMRK | ISTRIP |
                                        INLCR | IGNCR | ICRNL | IXON);
  raw.c_lflag &= ~static_cast<tcflag_t>(ECHO | ECHONL | ICANON | ISIG | IEXTEN);
  raw.c_cflag |= CS8;
  raw.c_cc[VMIN] = 1;
  raw.c_cc[VTIME] = 0;
  SetModes(input_, raw);
}

void TerminalSession::EnterRawMode() {
  undoList_.push_back({"", "", true});
  Apply(undoList_.back());
  PrepareCrashRestore();
}

void TerminalSession::Change(std::string_view enter, std::string_view leave) {
  undoList_.push_back({std::string(enter), std::string(leave), false});
  Apply(undoList_.back());
  PrepareCrashRestore();
}

void TerminalSession::PrepareCrashRestore() const {
  std::string bytes;
  bool raw = false;
  for (auto undo = undoList_.rbegin(); undo != undoList_.rend(); ++undo) {
    bytes += undo->leave;
    raw = raw || undo->rawMode;
  }
  const std::size_t length = std::min(bytes.size(), sizeof crashRestore.bytes);
  std::memcpy(crashRestore.bytes, bytes.data(), length);
  crashRestore.length = length;
  crashRestore.rawMode = raw;
}

void TerminalSession::Restore() {
  if (!applied_) return;
  // The bytes first, then the modes: the bytes mean the same in both.
  std::string leave;
  bool raw = false;
  for (auto undo = undoList_.rbegin(); undo != undoList_.rend(); ++undo) {
    leave += undo->leave;
    raw = raw || undo->rawMode;
  }
  PutBack(output_, stalled_, leave.data(), leave.size());
  pending_.clear();
  stalled_ = false;
  crashRestore.cutShort = 0;
  if (raw) {
    SetModes(input_, original_);
    if (sharedFlags_ >= 0) fcntl(output_, F_SETFL, sharedFlags_);
  }
  applied_ = false;
  crashRestore.length = 0;
  crashRestore.rawMode = false;
}

void TerminalSession::Reapply() {
  if (applied_) return;
  for (const Undo& undo : undoList_) Apply(undo);
  applied_ = true;
  PrepareCrashRestore();
}

void TerminalSession::Write(std::string_view bytes) {
  pending_.append(bytes);
  Flush();
}

bool TerminalSession::Flush() {
  std::size_t sent = 0;
  while (sent < pending_.size()) {
    const ssize_t written =
        write(output_, pending_.data() + sent, pending_.size() - sent);
    if (written > 0) {
      sent += static_cast<std::size_t>(written);
      continue;
    }
    if (written < 0 && errno == EINTR) continue;
    // The terminal is gone: nothing will go out (the input sees it end).
    if (written < 0 && errno != EAGAIN) sent = pending_.size();
    break;
  }
  pending_.erase(0, sent);
  stalled_ = !pending_.empty();
  crashRestore.cutShort = stalled_ ? 1 : 0;
  return pending_.empty();
}

void TerminalSession::Report(std::string_view line) const {
  std::string text(line);
  text += '\n';
  if (SameTerminal(STDERR_FILENO, output_)) {
    WriteUntil(output_, text.data(), text.size(),
               MonotonicNanos() + kReportTime);
    return;
  }
  for (std::size_t sent = 0; sent < text.size();) {
    const ssize_t written =
        write(STDERR_FILENO, text.data() + sent, text.size() - sent);
    if (written < 0 && errno == EINTR) continue;
    if (written <= 0) return;
    sent += static_cast<std::size_t>(written);
  }
}

TerminalSize TerminalSession::Size() const {
  winsize size{};
  if (ioctl(output_, TIOCGWINSZ, &size) != 0) return {};
  return {size.ws_col, size.ws_row};
}

void TerminalSession::RestoreAfterCrash() {
  if (crashRestore.output < 0) return;
  PutBack(crashRestore.output, crashRestore.cutShort != 0, crashRestore.bytes,
          crashRestore.length);
  if (crashRestore.rawMode) {
    SetModes(crashRestore.output, crashRestore.original);
    if (crashRestore.sharedFlags >= 0)
      fcntl(crashRestore.output, F_SETFL, crashRestore.sharedFlags);
  }
}

}  // namespace terminal
