/*
 * Handlers and the main loop meet in the pipe whose ends are kept here. Install comes first: it
 * opens the pipe that Forward fills and TakeArrived empties one signal at a time. Crash signals
 * bypass it, going through the restore callback straight to DieBy.
 */
#include "platform/terminal/signal_pipe.h"

#include <fcntl.h>
#include <signal.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>

namespace terminal::signals {
namespace {

int readEnd = -1;
int writeEnd = -1;
CrashRestore crashRestore = nullptr;

constexpr int kForwarded[] = {SIGINT, SIGTERM, SIGHUP, SIGTSTP, SIGWINCH};
constexpr int kCrashes[] = {SIGSEGV, SIGBUS,  SIGFPE, SIGILL,  SIGABRT,
                            SIGTRAP, SIGQUIT, SIGSYS, SIGXCPU, SIGXFSZ};

// The crash handler runs on a stack of its own, so that a stack overflow
// still puts the terminal back.
alignas(16) char crashStack[64 * 1024];

// Puts errno back for the code it interrupted. When the pipe is full, the write fails at once and
// the byte is dropped.
void Forward(int signal) {
  const int saved = errno;
  const auto byte = static_cast<unsigned char>(signal);
  [[maybe_unused]] const ssize_t ignored = write(writeEnd, &byte, 1);
  errno = saved;
}

void OnCrash(int signal) {
  if (crashRestore != nullptr) crashRestore();
  DieBy(signal);
}

void Handle(int signal, void (*handler)(int), int flags = 0) {
  struct sigaction action {};
  action.sa_handler = handler;
  sigemptyset(&action.sa_mask);
  action.sa_flags = SA_RESTART | flags;
  sigaction(signal, &action, nullptr);
}

}  // namespace

int Install(CrashRestore restore) {
  crashRestore = restore;
  int ends[2];
  if (pipe2(ends, O_NONBLOCK | O_CLOEXEC) != 0) return -1;
  // Both ends are set before the handlers, so a signal arriving at once finds the pipe.
  readEnd = ends[0];
  writeEnd = ends[1];
  for (const int signal : kForwarded) Handle(signal, Forward);
  stack_t stack{};
  stack.ss_sp = crashStack;
  stack.ss_size = sizeof crashStack;
  sigaltstack(&stack, nullptr);
  for (const int signal : kCrashes) Handle(signal, OnCrash, SA_ONSTACK);
  return readEnd;
}

int TakeArrived() {
  unsigned char byte = 0;
  return read(readEnd, &byte, 1) == 1 ? byte : 0;
}

void StopUntilContinued() {
  // Under Forward, SIGTSTP would only become a byte and stop nothing.
  Handle(SIGTSTP, SIG_DFL);
  // The whole process group stops, as Ctrl+Z in cooked mode stops it.
  kill(0, SIGTSTP);  // returns once SIGCONT arrives
  Handle(SIGTSTP, Forward);
}

void DieBy(int signal) {
  struct sigaction action {};
  action.sa_handler = SIG_DFL;
  sigemptyset(&action.sa_mask);
  sigaction(signal, &action, nullptr);
  // A signal stays blocked while its handler runs; raised from OnCrash, it would otherwise remain
  // pending.
  sigset_t set;
  sigemptyset(&set);
  sigaddset(&set, signal);
  sigprocmask(SIG_UNBLOCK, &set, nullptr);
  raise(signal);
  // Reached if the signal did not end the process: SIGINT, 2, gives status 130.
  _exit(128 + signal);
}

}  // namespace terminal::signals
