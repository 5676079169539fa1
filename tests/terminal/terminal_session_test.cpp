// The terminal session's open, in a pseudo-terminal: which descriptions
// serve input and output, and that the shell's stay as they were.
#include "platform/terminal/terminal_session.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <pty.h>
#include <sys/fsuid.h>
#include <unistd.h>

#include <cstdlib>

#include "pty_run.h"

namespace {

// What the child found, as its exit status.
enum Found : int { kAsExpected, kNotOpened, kOtherDescriptors, kShellsChanged };

struct OpenCase {
  const char* what;
  bool (*prepare)();  // in the child, before the open
  bool oneDescriptor;
  // Descriptions of the session's own (non-blocking), else the shell's.
  bool ownDescriptions;
  int inputMode;  // access modes
  int outputMode;
};

int Flags(int descriptor) { return fcntl(descriptor, F_GETFL); }

bool Blocking(int descriptor) { return (Flags(descriptor) & O_NONBLOCK) == 0; }

// In the child: opens the session and checks its descriptors.
[[noreturn]] void OpenAndCheck(const OpenCase& c) {
  terminal::TerminalSession session;
  if (!c.prepare() || session.Open() != 0) std::_Exit(kNotOpened);
  const int input = session.input();
  const int output = session.output();
  if ((input == output) != c.oneDescriptor ||
      Blocking(input) == c.ownDescriptions ||
      Blocking(output) == c.ownDescriptions ||
      session.InputMayBlock() == c.ownDescriptions ||
      (Flags(input) & O_ACCMODE) != c.inputMode ||
      (Flags(output) & O_ACCMODE) != c.outputMode)
    std::_Exit(kOtherDescriptors);
  if (!Blocking(STDIN_FILENO) || !Blocking(STDOUT_FILENO))
    std::_Exit(kShellsChanged);
  std::_Exit(kAsExpected);
}

TEST(TerminalSessionTest, OneDescriptionServesBothWaysOnOneTerminal) {
  const OpenCase cases[] = {
      {"input and output on one terminal", [] { return true; }, true, true,
       O_RDWR, O_RDWR},
      {"input from another terminal",
       [] {
         int master = -1;
         int other = -1;
         return openpty(&master, &other, nullptr, nullptr, nullptr) == 0 &&
                dup2(other, STDIN_FILENO) == STDIN_FILENO;
       },
       false, true, O_RDONLY, O_WRONLY},
      // As after su: the terminal cannot be opened again, and the
      // inherited descriptions (the pseudo-terminal's, read and write) are
      // shared.
      {"a terminal another user owns",
       [] {
         // setfsuid answers the identity before: asked again, this one.
         setfsuid(65534);
         return static_cast<int>(setfsuid(65534)) == 65534;
       },
       false, false, O_RDWR, O_RDWR},
  };
  for (const OpenCase& c : cases) {
    SCOPED_TRACE(c.what);
    test_support::PtyRun run(80, 25, [&c] { OpenAndCheck(c); });
    EXPECT_EQ(run.WaitForExit(), kAsExpected);
  }
}

}  // namespace
