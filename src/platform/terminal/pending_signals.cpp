#include "platform/terminal/pending_signals.h"

#include <signal.h>
#include <unistd.h>

#include <atomic>
#include <cstdlib>

namespace terminal::signals {
namespace {

CrashRestore crashRestore = nullptr;

// Whether each signal is pending. Lock-free, so a handler may set it.
std::atomic<bool> pending[NSIG];
static_assert(std::atomic<bool>::is_always_lock_free);
// Counts the SIGCONTs, so that a stop taken before one is not made after.
std::atomic<unsigned> continuations{0};
unsigned continuationsAtStop = 0;

// The signals whose default action ends the program without a core file,
// besides the real-time ones.
constexpr int kEnding[] = {
    SIGHUP,    SIGINT,  SIGTERM, SIGPIPE, SIGALRM,
    SIGUSR1,   SIGUSR2, SIGIO,   SIGPROF, SIGVTALRM,
#ifdef SIGSTKFLT
    SIGSTKFLT,
#endif
#ifdef SIGPWR
    SIGPWR,
#endif
};
// Taken after the ending ones, in this order.
constexpr int kControl[] = {SIGTSTP, SIGCONT, SIGWINCH};
constexpr int kCrashes[] = {SIGSEGV, SIGBUS,  SIGFPE, SIGILL,  SIGABRT,
                            SIGTRAP, SIGQUIT, SIGSYS, SIGXCPU, SIGXFSZ};

// The crash handler runs on a stack of its own, so that a stack overflow
// still puts the terminal back.
alignas(16) char crashStack[64 * 1024];

// Every signal that is recorded as pending; blocked while a handler runs,
// so that the handlers never interleave.
sigset_t recorded;

template <typename Each>
void ForEachRecorded(Each each) {
  for (const int signal : kEnding) each(signal);
  for (int signal = SIGRTMIN; signal <= SIGRTMAX; ++signal) each(signal);
  for (const int signal : kControl) each(signal);
}

void Record(int signal) {
  pending[signal].store(true);
  if (signal == SIGCONT) {
    pending[SIGTSTP].store(false);
    continuations.fetch_add(1);
  }
}

void OnCrash(int signal) {
  if (crashRestore != nullptr) crashRestore();
  DieBy(signal);
}

bool IgnoredAtStart(int signal) {
  struct sigaction current {};
  return sigaction(signal, nullptr, &current) == 0 &&
         current.sa_handler == SIG_IGN;
}

void Handle(int signal, void (*handler)(int), const sigset_t& mask, int flags) {
  struct sigaction action {};
  action.sa_handler = handler;
  action.sa_mask = mask;
  action.sa_flags = SA_RESTART | flags;
  sigaction(signal, &action, nullptr);
}

}  // namespace

void Install(CrashRestore restore) {
  crashRestore = restore;
  sigemptyset(&recorded);
  ForEachRecorded([](int signal) { sigaddset(&recorded, signal); });
  ForEachRecorded([](int signal) {
    const bool keepIgnored =
        signal != SIGTSTP && signal != SIGCONT && signal != SIGWINCH;
    if (!(keepIgnored && IgnoredAtStart(signal)))
      Handle(signal, Record, recorded, 0);
  });
  // A handled signal that the parent left blocked would never arrive.
  sigprocmask(SIG_UNBLOCK, &recorded, nullptr);

  stack_t stack{};
  stack.ss_sp = crashStack;
  stack.ss_size = sizeof crashStack;
  const int onStack = sigaltstack(&stack, nullptr) == 0 ? SA_ONSTACK : 0;
  sigset_t crashes = recorded;
  for (const int signal : kCrashes) sigaddset(&crashes, signal);
  for (const int signal : kCrashes)
    if (signal != SIGQUIT || !IgnoredAtStart(signal))
      Handle(signal, OnCrash, crashes, onStack);
}

int TakeArrived() {
  int taken = 0;
  ForEachRecorded([&taken](int signal) {
    if (taken == 0 && pending[signal].exchange(false)) taken = signal;
  });
  if (taken == SIGTSTP) continuationsAtStop = continuations.load();
  return taken;
}

int Poll(pollfd* watched, nfds_t count, const timespec* timeout) {
  // Blocked from the look at the flags into ppoll, which unblocks them as
  // it starts: a signal in between ends ppoll instead of waiting for it.
  sigset_t previous;
  sigprocmask(SIG_BLOCK, &recorded, &previous);
  bool any = false;
  ForEachRecorded([&any](int signal) { any = any || pending[signal].load(); });
  const int ready = any ? 0 : ppoll(watched, count, timeout, &previous);
  sigprocmask(SIG_SETMASK, &previous, nullptr);
  return ready;
}

void StopUntilContinued() {
  if (continuations.load() != continuationsAtStop) return;
  struct sigaction previous {};
  struct sigaction stop {};
  stop.sa_handler = SIG_DFL;
  sigemptyset(&stop.sa_mask);
  sigaction(SIGTSTP, &stop, &previous);
  // The whole process group stops, as Ctrl+Z in cooked mode stops it.
  kill(0, SIGTSTP);  // returns once SIGCONT arrives
  sigaction(SIGTSTP, &previous, nullptr);
  // The SIGCONT that ended this stop is answered by the caller.
  pending[SIGCONT].store(false);
}

void DieBy(int signal) {
  struct sigaction action {};
  action.sa_handler = SIG_DFL;
  sigemptyset(&action.sa_mask);
  sigaction(signal, &action, nullptr);
  sigset_t set;
  sigemptyset(&set);
  sigaddset(&set, signal);
  sigprocmask(SIG_UNBLOCK, &set, nullptr);
  raise(signal);
  _exit(128 + signal);
}

void Interrupt() {
  // Held until DieBy unblocks it, so that the whole group has it first.
  sigset_t set;
  sigemptyset(&set);
  sigaddset(&set, SIGINT);
  sigprocmask(SIG_BLOCK, &set, nullptr);
  kill(0, SIGINT);
  DieBy(SIGINT);
}

}  // namespace terminal::signals
