#include "platform/terminal/pending_signals.h"

#include <signal.h>
#include <ucontext.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cstdint>
#include <cstdlib>
#include <iterator>

#include "platform/terminal/monotonic_clock.h"

namespace terminal::signals {
namespace {

CrashRestore crashRestore = nullptr;

// Whether each signal is pending. Lock-free, so a handler may set it.
std::atomic<bool> pending[NSIG];
static_assert(std::atomic<bool>::is_always_lock_free);
// Counts the SIGCONTs, so that a stop taken before one is not made after.
std::atomic<unsigned> continuations{0};
// The count when the pending stop arrived: a continue counted since then
// answers it, even one delivered while the loop takes the stop.
std::atomic<unsigned> continuationsAtStopArrival{0};
unsigned continuationsAtStop = 0;

// A window change taken less than this ago holds back the next one: a
// storm of them costs one redraw per interval.
constexpr std::int64_t kResizeInterval = kNanosPerSecond / 50;
std::int64_t resizeTakenAt = -kResizeInterval;
bool resizeHeld = false;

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

// The time left until a window change may be taken again; 0 when it may.
std::int64_t ResizeHeldFor() {
  const std::int64_t left = resizeTakenAt + kResizeInterval - MonotonicNanos();
  return left > 0 ? left : 0;
}

void Unblock(int signal) {
  sigset_t set;
  sigemptyset(&set);
  sigaddset(&set, signal);
  sigprocmask(SIG_UNBLOCK, &set, nullptr);
}

// A signal stays blocked from its arrival until the loop takes it: more of
// it meanwhile wait in the kernel as one, so that a storm of any signal,
// however fast, cannot keep the loop from running.
void Record(int signal, siginfo_t* /*info*/, void* context) {
  sigset_t& mask = static_cast<ucontext_t*>(context)->uc_sigmask;
  pending[signal].store(true);
  sigaddset(&mask, signal);
  if (signal == SIGTSTP) continuationsAtStopArrival.store(continuations.load());
  if (signal == SIGCONT) {
    // The stop still pending is over (the kernel drops one it holds).
    if (pending[SIGTSTP].exchange(false)) sigdelset(&mask, SIGTSTP);
    continuations.fetch_add(1);
  }
}

// A SIGCONT that waits in the kernel came after every stop sent before it
// (sending either drops the other one waiting): a stop still recorded is
// answered. The kernel is asked only while a stop is recorded.
void DropAnsweredStop() {
  if (!pending[SIGTSTP].load()) return;
  sigset_t waiting;
  if (sigpending(&waiting) == 0 && sigismember(&waiting, SIGCONT) == 1 &&
      pending[SIGTSTP].exchange(false))
    Unblock(SIGTSTP);
}

bool Take(int signal) {
  if (!pending[signal].exchange(false)) return false;
  if (signal == SIGWINCH) {
    // Let in again once its interval is over.
    resizeTakenAt = MonotonicNanos();
    resizeHeld = true;
  } else {
    Unblock(signal);
  }
  return true;
}

void ReleaseResizesWhenDue() {
  if (resizeHeld && ResizeHeldFor() == 0) {
    resizeHeld = false;
    Unblock(SIGWINCH);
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

}  // namespace

bool EndsProgram(int signal) {
  return std::find(std::begin(kControl), std::end(kControl), signal) ==
         std::end(kControl);
}

void Install(CrashRestore restore) {
  crashRestore = restore;
  sigemptyset(&recorded);
  ForEachRecorded([](int signal) { sigaddset(&recorded, signal); });
  ForEachRecorded([](int signal) {
    if (EndsProgram(signal) && IgnoredAtStart(signal)) return;
    struct sigaction action {};
    action.sa_sigaction = Record;
    action.sa_mask = recorded;
    action.sa_flags = SA_SIGINFO | SA_RESTART;
    sigaction(signal, &action, nullptr);
  });
  // A handled signal that the parent left blocked would never arrive.
  sigprocmask(SIG_UNBLOCK, &recorded, nullptr);

  stack_t stack{};
  stack.ss_sp = crashStack;
  stack.ss_size = sizeof crashStack;
  const int onStack = sigaltstack(&stack, nullptr) == 0 ? SA_ONSTACK : 0;
  struct sigaction crash {};
  crash.sa_handler = OnCrash;
  crash.sa_mask = recorded;
  for (const int signal : kCrashes) sigaddset(&crash.sa_mask, signal);
  crash.sa_flags = SA_RESTART | onStack;
  for (const int signal : kCrashes)
    if (signal != SIGQUIT || !IgnoredAtStart(signal))
      sigaction(signal, &crash, nullptr);
}

int TakeArrived() {
  ReleaseResizesWhenDue();
  DropAnsweredStop();
  const bool holdResizes = ResizeHeldFor() > 0;
  int taken = 0;
  ForEachRecorded([&taken, holdResizes](int signal) {
    if (taken != 0 || (signal == SIGWINCH && holdResizes)) return;
    if (Take(signal)) taken = signal;
  });
  if (taken == SIGTSTP) continuationsAtStop = continuationsAtStopArrival.load();
  return taken;
}

int Poll(pollfd* watched, nfds_t count, const timespec* timeout) {
  ReleaseResizesWhenDue();
  // Blocked from the look at the flags into ppoll, which unblocks them as
  // it starts: a signal in between ends ppoll instead of waiting for it.
  // Those that arrived and are not taken yet stay blocked in ppoll too.
  sigset_t previous;
  sigprocmask(SIG_BLOCK, &recorded, &previous);
  const std::int64_t resizeWait = ResizeHeldFor();
  bool any = false;
  ForEachRecorded([&any, resizeWait](int signal) {
    if (signal != SIGWINCH || resizeWait == 0)
      any = any || pending[signal].load();
  });
  int ready = 0;
  if (!any) {
    timespec held{};
    const timespec* until = timeout;
    if (resizeWait > 0) {
      // Until window changes may be let in again.
      const std::int64_t left =
          timeout == nullptr ? resizeWait
                             : std::min(resizeWait, Nanoseconds(*timeout));
      held = {static_cast<time_t>(left / kNanosPerSecond),
              static_cast<long>(left % kNanosPerSecond)};
      until = &held;
    }
    ready = ppoll(watched, count, until, &previous);
  }
  // One that arrived in ppoll stays blocked until taken, as elsewhere.
  sigset_t after = previous;
  ForEachRecorded([&after](int signal) {
    if (pending[signal].load()) sigaddset(&after, signal);
  });
  sigprocmask(SIG_SETMASK, &after, nullptr);
  return ready;
}

void Release() {
  resizeHeld = false;
  sigprocmask(SIG_UNBLOCK, &recorded, nullptr);
}

void StopUntilContinued() {
  sigset_t both;
  sigemptyset(&both);
  sigaddset(&both, SIGTSTP);
  sigaddset(&both, SIGCONT);
  sigprocmask(SIG_BLOCK, &both, nullptr);
  struct sigaction previous {};
  struct sigaction action {};
  action.sa_handler = SIG_DFL;
  sigemptyset(&action.sa_mask);
  sigaction(SIGTSTP, &action, &previous);
  pending[SIGTSTP].store(false);  // this stop answers one that came since
  // From here on a continue runs its handler, which counts it, or drops
  // the stop waiting below: sending either signal drops the other one
  // waiting. So a continue at any moment after the stop was taken answers
  // it, and none is missed.
  Unblock(SIGCONT);
  // The whole process group stops, as Ctrl+Z in cooked mode stops it; this
  // process once the stop is unblocked, and only when it still waits.
  kill(0, SIGTSTP);
  if (continuations.load() != continuationsAtStop) {
    action.sa_handler = SIG_IGN;  // drops the stop waiting
    sigaction(SIGTSTP, &action, nullptr);
  }
  Unblock(SIGTSTP);  // returns once continued
  sigaction(SIGTSTP, &previous, nullptr);
  // The SIGCONT that ended this stop is answered by the caller.
  Take(SIGCONT);
}

void DieBy(int signal) {
  struct sigaction action {};
  action.sa_handler = SIG_DFL;
  sigemptyset(&action.sa_mask);
  sigaction(signal, &action, nullptr);
  Unblock(signal);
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
