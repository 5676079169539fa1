#include "pty_run.h"

#include <fcntl.h>
#include <poll.h>
#include <pty.h>
#include <signal.h>
#include <sys/ioctl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>

namespace test_support {

PtyRun::PtyRun(int columns, int rows, const std::function<void()>& body) {
  winsize size{};
  size.ws_col = static_cast<unsigned short>(columns);
  size.ws_row = static_cast<unsigned short>(rows);
  child_ = forkpty(&master_, nullptr, nullptr, &size);
  if (child_ < 0) {
    std::perror("forkpty");
    std::abort();
  }
  if (child_ == 0) {
    // Whatever terminal the tests run under (TERM=dumb, or none).
    setenv("TERM", "xterm", 1);
    body();
    std::_Exit(127);
  }
}

PtyRun::~PtyRun() {
  if (Running()) {
    kill(child_, SIGKILL);
    waitpid(child_, nullptr, 0);
  }
  close(master_);
}

PtyRun::Read PtyRun::ReadSome(std::chrono::milliseconds wait) {
  pollfd watched = {master_, POLLIN, 0};
  if (poll(&watched, 1, static_cast<int>(wait.count())) <= 0)
    return Read::kNothing;
  char bytes[4096];
  const ssize_t count = read(master_, bytes, sizeof bytes);
  // EIO: every descriptor of the terminal's other side is closed.
  if (count <= 0) return Read::kEnd;
  output_.append(bytes, static_cast<std::size_t>(count));
  return Read::kSome;
}

std::size_t PtyRun::WaitFor(std::string_view text, std::size_t from,
                            std::chrono::milliseconds limit) {
  const auto until = Clock::now() + limit;
  for (;;) {
    const std::size_t found = output_.find(text, from);
    if (found != std::string::npos) return found;
    if (Clock::now() >= until) return std::string::npos;
    if (ReadSome(std::chrono::milliseconds(10)) == Read::kEnd)
      return output_.find(text, from);
  }
}

void PtyRun::ReadFor(std::chrono::milliseconds duration) {
  const auto until = Clock::now() + duration;
  while (Clock::now() < until &&
         ReadSome(std::chrono::milliseconds(10)) != Read::kEnd) {
  }
}

void PtyRun::Type(std::string_view bytes) {
  // Written as the terminal's input takes it, never blocking: the program
  // may end before it has read everything, and what it writes meanwhile
  // is read, so that neither side waits for the other.
  const int flags = fcntl(master_, F_GETFL);
  fcntl(master_, F_SETFL, flags | O_NONBLOCK);
  while (!bytes.empty()) {
    const ssize_t written = write(master_, bytes.data(), bytes.size());
    if (written > 0) {
      bytes.remove_prefix(static_cast<std::size_t>(written));
      continue;
    }
    if (written < 0 && errno != EAGAIN) break;
    pollfd watched = {master_, POLLOUT, 0};
    if (poll(&watched, 1, 10) == 0 && !Running()) break;
    if (ReadSome(std::chrono::milliseconds(0)) == Read::kEnd) break;
  }
  fcntl(master_, F_SETFL, flags);
}

void PtyRun::Resize(int columns, int rows) {
  winsize size{};
  size.ws_col = static_cast<unsigned short>(columns);
  size.ws_row = static_cast<unsigned short>(rows);
  // The kernel sends SIGWINCH to the terminal's foreground process group.
  ioctl(master_, TIOCSWINSZ, &size);
}

void PtyRun::Signal(int signal) { kill(child_, signal); }

bool PtyRun::Running() {
  if (status_ >= 0) return false;
  int status = 0;
  if (waitpid(child_, &status, WNOHANG) != child_) return true;
  status_ = WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
  return false;
}

int PtyRun::WaitForExit(std::chrono::milliseconds limit) {
  const auto until = Clock::now() + limit;
  while (Running() && Clock::now() < until)
    ReadSome(std::chrono::milliseconds(10));
  // What the child wrote last may still wait in the terminal.
  if (status_ >= 0)
    while (ReadSome(std::chrono::milliseconds(0)) == Read::kSome) {
    }
  return status_;
}

}  // namespace test_support
