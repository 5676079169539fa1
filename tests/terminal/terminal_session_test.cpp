// The terminal session's open, in a pseudo-terminal: which descriptions of
// its own serve input and output, and that the shell's stay as they were.
#include "platform/terminal/terminal_session.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <pty.h>
#include <unistd.h>

#include <cstdlib>

#include "pty_run.h"

namespace {

// What the child found, as its exit status.
enum Found : int { kAsExpected, kNotOpened, kOtherDescriptors, kShellsChanged };

struct OpenCase {
  const char* what;
  bool inputFromAnotherTerminal;
  int inputMode;  // the access modes of the descriptions opened
  int outputMode;
};

int Flags(int descriptor) { return fcntl(descriptor, F_GETFL); }

// In the child: opens the session and checks its descriptors.
[[noreturn]] void OpenAndCheck(const OpenCase& c) {
  int master = -1;
  int other = -1;
  if (c.inputFromAnotherTerminal &&
      (openpty(&master, &other, nullptr, nullptr, nullptr) != 0 ||
       dup2(other, STDIN_FILENO) < 0))
    std::_Exit(kNotOpened);
  terminal::TerminalSession session;
  if (session.Open() != 0) std::_Exit(kNotOpened);
  const bool shared = session.input() == session.output();
  const bool ownDescriptions =
      (Flags(session.input()) & O_NONBLOCK) != 0 &&
      (Flags(session.output()) & O_NONBLOCK) != 0 &&
      (Flags(session.input()) & O_ACCMODE) == c.inputMode &&
      (Flags(session.output()) & O_ACCMODE) == c.outputMode;
  if (shared != (c.inputMode == O_RDWR) || !ownDescriptions)
    std::_Exit(kOtherDescriptors);
  if ((Flags(STDIN_FILENO) & O_NONBLOCK) != 0 ||
      (Flags(STDOUT_FILENO) & O_NONBLOCK) != 0)
    std::_Exit(kShellsChanged);
  std::_Exit(kAsExpected);
}

TEST(TerminalSessionTest, OneDescriptionServesBothWaysOnOneTerminal) {
  const OpenCase cases[] = {
      {"input and output on one terminal", false, O_RDWR, O_RDWR},
      {"input from another terminal", true, O_RDONLY, O_WRONLY},
  };
  for (const OpenCase& c : cases) {
    SCOPED_TRACE(c.what);
    test_support::PtyRun run(80, 25, [&c] { OpenAndCheck(c); });
    EXPECT_EQ(run.WaitForExit(), kAsExpected);
  }
}

}  // namespace
