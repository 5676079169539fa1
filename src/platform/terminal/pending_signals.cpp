#include "platform/terminal/pending_signals.h"

#include <signal.h>
#include <ucontext.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <initializer_list>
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

// A window change or a continue taken less than this ago holds back the
// next one: a storm of either costs one redraw per interval.
constexpr std::int64_t kHoldInterval = kNanosPerSecond / 50;
constexpr std::int64_t kNotHeld = -1;
struct Hold {
  int signal;
  std::int64_t takenAt = kNotHeld;
};
Hold holds[] = {{SIGCONT}, {SIGWINCH}};

// How the program handles a signal.
enum class Handling : std::uint8_t {
  kEnding,   // recorded as pending; asks the program to end
  kControl,  // recorded as pending; taken after the ending ones
  kCrash,    // puts the terminal back at once and ends the program by it
  // A crash signal that comes from the keyboard or a resource limit rather
  // than from a fault of the program: one ignored at start stays ignored,
  // so that a write past a file-size limit fails with EFBIG, as the caller
  // asked.
  kCrashKeptIgnored,
};
struct Handled {
  int signal;
  Handling handling;
};
// Stands for every real-time signal, whose range is known at run time only.
constexpr int kRealTime = 0;
// Every signal the program handles, the recorded ones in the order they
// are taken. The ending ones: those whose default action ends the program
// without a core file (the real-time ones too, which would otherwise
// leave the terminal raw).
constexpr Handled kHandled[] = {
    {SIGHUP, Handling::kEnding},
    {SIGINT, Handling::kEnding},
    {SIGTERM, Handling::kEnding},
    {SIGPIPE, Handling::kEnding},
    {SIGALRM, Handling::kEnding},
    {SIGUSR1, Handling::kEnding},
    {SIGUSR2, Handling::kEnding},
    {SIGIO, Handling::kEnding},
    {SIGPROF, Handling::kEnding},
    {SIGVTALRM, Handling::kEnding},
#ifdef SIGSTKFLT
    {SIGSTKFLT, Handling::kEnding},
#endif
#ifdef SIGPWR
    {SIGPWR, Handling::kEnding},
#endif
    {kRealTime, Handling::kEnding},
    {SIGTSTP, Handling::kControl},
    {SIGCONT, Handling::kControl},
    {SIGWINCH, Handling::kControl},
    {SIGSEGV, Handling::kCrash},
    {SIGBUS, Handling::kCrash},
    {SIGFPE, Handling::kCrash},
    {SIGILL, Handling::kCrash},
    {SIGABRT, Handling::kCrash},
    {SIGTRAP, Handling::kCrash},
    {SIGQUIT, Handling::kCrashKeptIgnored},
    {SIGSYS, Handling::kCrash},
    {SIGXCPU, Handling::kCrashKeptIgnored},
    {SIGXFSZ, Handling::kCrashKeptIgnored},
};

bool Recorded(Handling handling) {
  return handling == Handling::kEnding || handling == Handling::kControl;
}

// Calls `each(signal, handling)` for every signal of kHandled, in its order.
template <typename Each>
void ForEachHandled(Each each) {
  for (const auto& [signal, handling] : kHandled) {
    if (signal != kRealTime) {
      each(signal, handling);
      continue;
    }
    for (int realTime = SIGRTMIN; realTime <= SIGRTMAX; ++realTime)
      each(realTime, handling);
  }
}

template <typename Each>
void ForEachRecorded(Each each) {
  ForEachHandled([&each](int signal, Handling handling) {
    if (Recorded(handling)) each(signal);
  });
}

// The crash handler runs on a stack of its own, so that a stack overflow
// still puts the terminal back.
alignas(16) char crashStack[64 * 1024];

// Every signal that is recorded as pending; blocked while a handler runs,
// so that the handlers never interleave, and blocked outside the waits.
sigset_t recorded;
// The mask a wait opens: the one the program started with, without them.
sigset_t openInWait;

Hold* HoldOf(int signal) {
  for (Hold& hold : holds)
    if (hold.signal == signal) return &hold;
  return nullptr;
}

// The time left until `signal` may be taken again; 0 when it may.
std::int64_t HeldFor(int signal) {
  Hold* const hold = HoldOf(signal);
  if (hold == nullptr || hold->takenAt == kNotHeld) return 0;
  const std::int64_t left = hold->takenAt + kHoldInterval - MonotonicNanos();
  if (left > 0) return left;
  hold->takenAt = kNotHeld;
  return 0;
}

void SetBlocked(int how, std::initializer_list<int> signals) {
  sigset_t set;
  sigemptyset(&set);
  for (const int signal : signals) sigaddset(&set, signal);
  sigprocmask(how, &set, nullptr);
}

// Runs in a wait, which alone lets the signals in (a continue also while
// the process stops for a SIGTSTP). The signal stays blocked from its
// arrival until the loop takes it: more of it meanwhile wait in the kernel
// as one, so that a storm of any signal, however fast, cannot keep the
// loop from running.
void Record(int signal, siginfo_t* /*info*/, void* context) {
  sigset_t& mask = static_cast<ucontext_t*>(context)->uc_sigmask;
  pending[signal].store(true);
  sigaddset(&mask, signal);
  if (signal == SIGTSTP) continuationsAtStopArrival.store(continuations.load());
  if (signal == SIGCONT) {
    // The stop still pending is over (the kernel drops one it holds).
    pending[SIGTSTP].store(false);
    continuations.fetch_add(1);
  }
}

// A SIGCONT that waits in the kernel came after every stop sent before it
// (sending either drops the other one waiting): a stop still recorded is
// answered. The kernel is asked only while a stop is recorded.
void DropAnsweredStop() {
  if (!pending[SIGTSTP].load()) return;
  sigset_t waiting;
  if (sigpending(&waiting) == 0 && sigismember(&waiting, SIGCONT) == 1)
    pending[SIGTSTP].store(false);
}

bool Take(int signal) {
  if (!pending[signal].exchange(false)) return false;
  // Let in again once its interval is over.
  if (Hold* const hold = HoldOf(signal)) hold->takenAt = MonotonicNanos();
  return true;
}

void OnCrash(int signal) {
  if (crashRestore != nullptr) crashRestore();
  DieBy(signal);
}

// The signals ignored when the program started that stay ignored.
sigset_t ignoredAtStart;

// Installs `action` for `signal` in one call; with `keepIgnored`, one that
// was ignored is ignored again (blocked meanwhile, so none is taken).
void Handle(int signal, const struct sigaction& action, bool keepIgnored) {
  struct sigaction previous {};
  if (sigaction(signal, &action, &previous) != 0 || !keepIgnored ||
      previous.sa_handler != SIG_IGN)
    return;
  sigaction(signal, &previous, nullptr);
  sigaddset(&ignoredAtStart, signal);
}

}  // namespace

bool EndsProgram(int signal) {
  return std::none_of(std::begin(kHandled), std::end(kHandled),
                      [signal](const Handled& handled) {
                        return handled.signal == signal &&
                               handled.handling == Handling::kControl;
                      });
}

void Install(CrashRestore restore) {
  crashRestore = restore;
  sigset_t handled;
  sigemptyset(&recorded);
  sigemptyset(&handled);
  ForEachHandled([&handled](int signal, Handling handling) {
    if (Recorded(handling)) sigaddset(&recorded, signal);
    sigaddset(&handled, signal);
  });
  // Blocked from here on but in the waits, which open them (also one the
  // parent left blocked, which would otherwise never arrive).
  sigprocmask(SIG_BLOCK, &recorded, &openInWait);
  ForEachRecorded([](int signal) { sigdelset(&openInWait, signal); });
  sigemptyset(&ignoredAtStart);
  struct sigaction record {};
  record.sa_sigaction = Record;
  record.sa_mask = recorded;
  record.sa_flags = SA_SIGINFO | SA_RESTART;

  stack_t stack{};
  stack.ss_sp = crashStack;
  stack.ss_size = sizeof crashStack;
  const int onStack = sigaltstack(&stack, nullptr) == 0 ? SA_ONSTACK : 0;
  struct sigaction crash {};
  crash.sa_handler = OnCrash;
  crash.sa_mask = handled;
  crash.sa_flags = SA_RESTART | onStack;
  // One call per signal.
  ForEachHandled([&record, &crash](int signal, Handling handling) {
    Handle(signal, Recorded(handling) ? record : crash,
           handling == Handling::kEnding ||
               handling == Handling::kCrashKeptIgnored);
  });
}

int TakeArrived() {
  DropAnsweredStop();
  int taken = 0;
  ForEachRecorded([&taken](int signal) {
    if (taken == 0 && HeldFor(signal) == 0 && Take(signal)) taken = signal;
  });
  if (taken == SIGTSTP) continuationsAtStop = continuationsAtStopArrival.load();
  return taken;
}

int Poll(pollfd* watched, nfds_t count, const timespec* timeout) {
  // The signals are let in only here, by ppoll's own mask: a signal sent
  // since the last wait ends it at once, one that came and is not taken
  // yet keeps it from sleeping, and those held back stay out.
  sigset_t open = openInWait;
  bool any = false;
  std::int64_t heldFor = 0;
  ForEachRecorded([&](int signal) {
    const std::int64_t held = HeldFor(signal);
    if (held > 0) {
      sigaddset(&open, signal);
      heldFor = heldFor == 0 ? held : std::min(heldFor, held);
    } else if (pending[signal].load()) {
      any = true;
    }
  });
  if (any) return 0;
  timespec until{};
  const timespec* limit = timeout;
  if (heldFor > 0) {
    // Until the signals held back may be let in again.
    const std::int64_t left =
        timeout == nullptr ? heldFor : std::min(heldFor, Nanoseconds(*timeout));
    until = {static_cast<time_t>(left / kNanosPerSecond),
             static_cast<long>(left % kNanosPerSecond)};
    limit = &until;
  }
  const int ready = ppoll(watched, count, limit, &open);
  return ready < 0 && errno == EINTR ? 0 : ready;
}

int TakeEnding() {
  // Recorded, or still waiting in the kernel.
  sigset_t waiting;
  if (sigpending(&waiting) != 0) sigemptyset(&waiting);
  int found = 0;
  ForEachRecorded([&found, &waiting](int signal) {
    if (found == 0 && EndsProgram(signal) &&
        (pending[signal].exchange(false) || sigismember(&waiting, signal) == 1))
      found = signal;
  });
  return found;
}

void ReleaseForExec() {
  ForEachRecorded([](int signal) {
    if (sigismember(&ignoredAtStart, signal) == 1) return;
    struct sigaction action {};
    action.sa_handler = SIG_DFL;
    sigemptyset(&action.sa_mask);
    sigaction(signal, &action, nullptr);
  });
  sigprocmask(SIG_UNBLOCK, &recorded, nullptr);
}

void StopUntilContinued() {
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
  SetBlocked(SIG_UNBLOCK, {SIGCONT});
  // The whole process group stops, as Ctrl+Z in cooked mode stops it; this
  // process once the stop is unblocked, and only when it still waits.
  kill(0, SIGTSTP);
  if (continuations.load() != continuationsAtStop) {
    action.sa_handler = SIG_IGN;  // drops the stop waiting
    sigaction(SIGTSTP, &action, nullptr);
  }
  SetBlocked(SIG_UNBLOCK, {SIGTSTP});  // returns once continued
  SetBlocked(SIG_BLOCK, {SIGTSTP, SIGCONT});
  sigaction(SIGTSTP, &previous, nullptr);
  // The SIGCONT that ended this stop is answered by the caller.
  Take(SIGCONT);
}

void DieBy(int signal) {
  struct sigaction action {};
  action.sa_handler = SIG_DFL;
  sigemptyset(&action.sa_mask);
  sigaction(signal, &action, nullptr);
  SetBlocked(SIG_UNBLOCK, {signal});
  raise(signal);
  _exit(128 + signal);
}

void Interrupt() {
  // Held until DieBy unblocks it, so that the whole group has it first.
  SetBlocked(SIG_BLOCK, {SIGINT});
  kill(0, SIGINT);
  DieBy(SIGINT);
}

}  // namespace terminal::signals
