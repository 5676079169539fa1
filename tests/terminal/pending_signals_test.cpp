#include "platform/terminal/pending_signals.h"

#include <gtest/gtest.h>
#include <signal.h>
#include <sys/resource.h>
#include <time.h>
#include <unistd.h>

#include <string>
#include <vector>

namespace {

using terminal::signals::Install;
using terminal::signals::Poll;
using terminal::signals::TakeArrived;

// Stands for the terminal's crash restore: a mark the test can see.
void WriteMark() {
  constexpr char kMark[] = "terminal restored\n";
  [[maybe_unused]] const ssize_t ignored =
      write(STDERR_FILENO, kMark, sizeof kMark - 1);
}

void InstallWithoutCoreFiles() {
  const rlimit none{0, 0};
  setrlimit(RLIMIT_CORE, &none);
  Install(WriteMark);
}

// What a wait that ends at once lets in, taken, as often as it lets in more.
std::vector<int> TakeAll() {
  std::vector<int> taken;
  const timespec atOnce = {0, 0};
  for (;;) {
    Poll(nullptr, 0, &atOnce);
    const int signal = TakeArrived();
    if (signal == 0) return taken;
    taken.push_back(signal);
  }
}

bool Blocked(int signal) {
  sigset_t mask;
  sigprocmask(SIG_BLOCK, nullptr, &mask);
  return sigismember(&mask, signal) == 1;
}

double SecondsSince(const timespec& start) {
  timespec now{};
  clock_gettime(CLOCK_MONOTONIC, &now);
  return static_cast<double>(now.tv_sec - start.tv_sec) +
         static_cast<double>(now.tv_nsec - start.tv_nsec) / 1e9;
}

// No descriptor can be opened from here on.
void LeaveNoDescriptorFree() {
  const int lowestFree = dup(STDIN_FILENO);
  close(lowestFree);
  const auto limit = static_cast<rlim_t>(lowestFree);
  const rlimit files{limit, limit};
  setrlimit(RLIMIT_NOFILE, &files);
}

volatile bool keepRecursing = true;

__attribute__((noinline)) int Recurse(int depth) {
  volatile char frame[1024];
  frame[0] = static_cast<char>(depth);
  if (!keepRecursing) return frame[0];
  return Recurse(depth + 1) + frame[0];
}

std::string SignalName(const testing::TestParamInfo<int>& test) {
  return sigabbrev_np(test.param);
}

// The handlers stay installed in this test program once a test has run.
class PendingSignals : public testing::Test {
 protected:
  void SetUp() override {
    Install(WriteMark);
    // Until nothing is left from earlier tests, also no window change
    // held back for its interval.
    do usleep(25 * 1000);
    while (!TakeAll().empty());
  }
};

TEST_F(PendingSignals, AStormOfWindowChangesIsOneAndLosesNothing) {
  // More than a pipe of 64 KiB holds, with a SIGTERM in the middle.
  for (int i = 0; i < 70000; ++i) raise(SIGWINCH);
  raise(SIGTERM);
  for (int i = 0; i < 1000; ++i) raise(SIGWINCH);
  EXPECT_EQ(TakeAll(), (std::vector<int>{SIGTERM, SIGWINCH}));
}

class HeldSignals : public PendingSignals,
                    public testing::WithParamInterface<int> {};

TEST_P(HeldSignals, WaitForTheirIntervalAsleep) {
  const int held = GetParam();
  raise(held);
  EXPECT_EQ(TakeAll(), std::vector<int>{held});
  // The next one is held back, and the wait sleeps until it may be taken;
  // other signals are not held.
  raise(held);
  raise(SIGUSR1);
  EXPECT_EQ(TakeAll(), std::vector<int>{SIGUSR1});
  const timespec longWait = {60, 0};
  timespec start{};
  clock_gettime(CLOCK_MONOTONIC, &start);
  Poll(nullptr, 0, &longWait);
  EXPECT_GE(SecondsSince(start), 0.005);
  EXPECT_EQ(TakeAll(), std::vector<int>{held});
}

INSTANTIATE_TEST_SUITE_P(Redraws, HeldSignals,
                         testing::Values(SIGWINCH, SIGCONT), SignalName);

TEST_F(PendingSignals, AreLetInOnlyByTheWait) {
  raise(SIGUSR1);
  EXPECT_TRUE(Blocked(SIGUSR1));
  EXPECT_EQ(TakeArrived(), 0) << "taken before a wait let it in";
  EXPECT_EQ(TakeAll(), std::vector<int>{SIGUSR1});
  EXPECT_TRUE(Blocked(SIGUSR1)) << "open outside the wait";
}

TEST_F(PendingSignals, StopsAnsweredByAContinueAreNotKept) {
  for (int i = 0; i < 300; ++i) {
    raise(SIGTSTP);
    raise(SIGCONT);
  }
  // A continue or two (one taken, one held back meanwhile), and no stop.
  const std::vector<int> taken = TakeAll();
  EXPECT_FALSE(taken.empty());
  EXPECT_LE(taken.size(), 2U);
  for (const int signal : taken) EXPECT_EQ(signal, SIGCONT);
  // A stop after a continue is kept (the kernel drops the continue that
  // waited before it).
  raise(SIGCONT);
  raise(SIGTSTP);
  EXPECT_EQ(TakeAll(), std::vector<int>{SIGTSTP});
}

TEST_F(PendingSignals, EverySignalThatWouldEndTheProgramIsRecorded) {
  std::vector<int> ending = {SIGHUP,  SIGINT,    SIGTERM,   SIGPIPE,
                             SIGALRM, SIGUSR1,   SIGUSR2,   SIGIO,
                             SIGPROF, SIGVTALRM, SIGSTKFLT, SIGPWR};
  for (int signal = SIGRTMIN; signal <= SIGRTMAX; ++signal)
    ending.push_back(signal);
  for (const int signal : ending) {
    raise(signal);
    EXPECT_EQ(TakeAll(), std::vector<int>{signal}) << strsignal(signal);
  }
}

TEST_F(PendingSignals, PollEndsForASignalBeforeOrDuringTheWait) {
  const timespec longWait = {60, 0};
  timespec start{};
  clock_gettime(CLOCK_MONOTONIC, &start);
  raise(SIGUSR1);  // before the wait: it must not sleep through it
  EXPECT_EQ(Poll(nullptr, 0, &longWait), 0);
  EXPECT_EQ(TakeAll(), std::vector<int>{SIGUSR1});
  alarm(1);  // during the wait
  Poll(nullptr, 0, &longWait);
  // Blocked again once the wait is over.
  EXPECT_TRUE(Blocked(SIGALRM));
  EXPECT_EQ(TakeAll(), std::vector<int>{SIGALRM});
  EXPECT_LT(SecondsSince(start), 30.0);
}

TEST(PendingSignalsAtStart, ASignalIgnoredAtStartStaysIgnored) {
  EXPECT_EXIT(
      {
        signal(SIGHUP, SIG_IGN);
        Install(WriteMark);
        raise(SIGHUP);
        raise(SIGTERM);
        std::_Exit(TakeAll() == std::vector<int>{SIGTERM} ? 0 : 1);
      },
      testing::ExitedWithCode(0), "");
}

// Before an exec: an ending signal sent since the last wait is there to
// end the program by, and one the check does not see ends it by its
// default action instead of reaching no one.
TEST(PendingSignalsAtStart, NoEndingSignalIsLostBeforeAnExec) {
  EXPECT_EXIT(
      {
        Install(WriteMark);
        raise(SIGHUP);
        std::_Exit(terminal::signals::TakeEnding());
      },
      testing::ExitedWithCode(SIGHUP), "");
  EXPECT_EXIT(
      {
        Install(WriteMark);
        raise(SIGTERM);
        terminal::signals::ReleaseForExec();
        std::_Exit(0);
      },
      testing::KilledBySignal(SIGTERM), "");
}

TEST(PendingSignalsAtStart, HandlersNeedNoFreeDescriptor) {
#if defined(__SANITIZE_ADDRESS__)
  GTEST_SKIP() << "the sanitizers' run-time opens descriptors of its own";
#endif
  EXPECT_EXIT(
      {
        LeaveNoDescriptorFree();
        InstallWithoutCoreFiles();
        raise(SIGTERM);
        if (TakeAll() != std::vector<int>{SIGTERM}) std::_Exit(1);
        raise(SIGSEGV);
      },
      testing::KilledBySignal(SIGSEGV), "terminal restored");
}

TEST(PendingSignalsAtStart, InterruptEndsTheProcessGroupBySigint) {
  EXPECT_EXIT(
      {
        // A group of its own, so that the test program is not in it.
        setpgid(0, 0);
        Install(WriteMark);
        terminal::signals::Interrupt();
      },
      testing::KilledBySignal(SIGINT), "");
}

class CrashSignal : public testing::TestWithParam<int> {};

TEST_P(CrashSignal, RestoresTheTerminalAndEndsByTheSignal) {
  const int signal = GetParam();
  EXPECT_EXIT(
      {
        InstallWithoutCoreFiles();
        raise(signal);
      },
      testing::KilledBySignal(signal), "terminal restored");
}

INSTANTIATE_TEST_SUITE_P(Signals, CrashSignal,
                         testing::Values(SIGSEGV, SIGABRT, SIGQUIT, SIGSYS,
                                         SIGXCPU, SIGXFSZ),
                         SignalName);

// The crash signals that come from the keyboard or a resource limit keep
// an ignore the program started with: past a file-size limit a write then
// fails, as the caller asked, instead of ending the program.
class SignalIgnoredAtStart : public testing::TestWithParam<int> {};

TEST_P(SignalIgnoredAtStart, StaysIgnored) {
  const int ignored = GetParam();
  EXPECT_EXIT(
      {
        signal(ignored, SIG_IGN);
        InstallWithoutCoreFiles();
        raise(ignored);
        std::_Exit(0);
      },
      testing::ExitedWithCode(0), "");
}

INSTANTIATE_TEST_SUITE_P(Signals, SignalIgnoredAtStart,
                         testing::Values(SIGQUIT, SIGXCPU, SIGXFSZ),
                         SignalName);

TEST(CrashSignal, RestoresTheTerminalAfterAStackOverflow) {
  EXPECT_EXIT(
      {
        InstallWithoutCoreFiles();
        Recurse(0);
      },
      testing::KilledBySignal(SIGSEGV), "terminal restored");
}

}  // namespace
