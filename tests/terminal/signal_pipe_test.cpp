/*
 * Checks in child processes that a crash signal first runs the restore function given to Install
 * and then still ends the process by that same signal.
 */
#include "platform/terminal/signal_pipe.h"

#include <gtest/gtest.h>
#include <signal.h>
#include <sys/resource.h>
#include <unistd.h>

namespace {

// Stands for the terminal's crash restore: a mark the test can see.
void WriteMark() {
  constexpr char kMark[] = "terminal restored\n";
  [[maybe_unused]] const ssize_t ignored =
      write(STDERR_FILENO, kMark, sizeof kMark - 1);
}

void InstallWithoutCoreFiles() {
  const rlimit none{0, 0};
  setrlimit(RLIMIT_CORE, &none);
  terminal::signals::Install(WriteMark);
}

// Volatile, so that the compiler cannot assume the recursion never ends.
volatile bool keepRecursing = true;

__attribute__((noinline)) int Recurse(int depth) {
  volatile char frame[1024];
  // Using the volatile array before and after the call keeps a kilobyte in use at each level,
  // until the stack runs out. The handler then needs a stack of its own.
  frame[0] = static_cast<char>(depth);
  if (!keepRecursing) return frame[0];
  return Recurse(depth + 1) + frame[0];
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
                                         SIGXCPU, SIGXFSZ));

TEST(CrashSignal, RestoresTheTerminalAfterAStackOverflow) {
  EXPECT_EXIT(
      {
        InstallWithoutCoreFiles();
        Recurse(0);
      },
      testing::KilledBySignal(SIGSEGV), "terminal restored");
}

}  // namespace
