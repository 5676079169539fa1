#include "platform/terminal/terminal_session.h"

#include <fcntl.h>
#include <sys/ioctl.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>

namespace terminal {
namespace {

// What a crash signal restores, prepared while nothing goes wrong.
struct CrashRestore {
  int output = -1;
  bool rawMode = false;
  termios original{};
  char bytes[1024] = {};
  std::size_t length = 0;
};
CrashRestore crashRestore;

// A new open file description of the terminal behind `descriptor`, so that
// its flags do not touch the one the shell shares.
// When the terminal cannot be opened again (its device belongs to another
// user, as after su), the inherited descriptor is duplicated instead; its
// flags are then left alone and input is read only when poll says so.
int Reopen(int descriptor, int flags) {
  const char* name = ttyname(descriptor);
  const int opened =
      open(name != nullptr ? name : "/dev/tty", flags | O_CLOEXEC | O_NOCTTY);
  return opened >= 0 ? opened : fcntl(descriptor, F_DUPFD_CLOEXEC, 0);
}

void WriteAll(int descriptor, const char* bytes, std::size_t length) {
  while (length > 0) {
    const ssize_t written = write(descriptor, bytes, length);
    if (written < 0) {
      if (errno == EINTR) continue;
      return;
    }
    bytes += written;
    length -= static_cast<std::size_t>(written);
  }
}

}  // namespace

TerminalSession::~TerminalSession() {
  if (input_ >= 0) close(input_);
  if (output_ >= 0) close(output_);
}

bool TerminalSession::Open() {
  if (!isatty(STDIN_FILENO) || !isatty(STDOUT_FILENO)) return false;
  input_ = Reopen(STDIN_FILENO, O_RDONLY | O_NONBLOCK);
  output_ = Reopen(STDOUT_FILENO, O_WRONLY);
  if (input_ < 0 || output_ < 0 || tcgetattr(input_, &original_) != 0)
    return false;
  crashRestore.output = output_;
  crashRestore.original = original_;
  applied_ = true;
  return true;
}

void TerminalSession::Apply(const Undo& undo) const {
  if (undo.rawMode) {
    termios raw = original_;
    raw.c_iflag &= ~static_cast<tcflag_t>(IGNBRK | BRKINT | PARMRK | ISTRIP |
                                          INLCR | IGNCR | ICRNL | IXON);
    raw.c_lflag &=
        ~static_cast<tcflag_t>(ECHO | ECHONL | ICANON | ISIG | IEXTEN);
    raw.c_cflag |= CS8;
    raw.c_cc[VMIN] = 1;
    raw.c_cc[VTIME] = 0;
    tcsetattr(input_, TCSANOW, &raw);
  } else {
    Write(undo.enter);
  }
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
  for (auto undo = undoList_.rbegin(); undo != undoList_.rend(); ++undo) {
    if (undo->rawMode)
      tcsetattr(input_, TCSANOW, &original_);
    else
      Write(undo->leave);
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

void TerminalSession::Write(std::string_view bytes) const {
  WriteAll(output_, bytes.data(), bytes.size());
}

TerminalSize TerminalSession::Size() const {
  winsize size{};
  if (ioctl(output_, TIOCGWINSZ, &size) != 0) return {};
  return {size.ws_col, size.ws_row};
}

void TerminalSession::RestoreAfterCrash() {
  if (crashRestore.output < 0) return;
  WriteAll(crashRestore.output, crashRestore.bytes, crashRestore.length);
  if (crashRestore.rawMode)
    tcsetattr(crashRestore.output, TCSANOW, &crashRestore.original);
}

}  // namespace terminal
