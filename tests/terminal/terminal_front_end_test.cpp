// The terminal front end on a pseudo-terminal: what the terminal sees when
// the window is too small, on the way out and at the hand-over.
#include "platform/terminal/terminal_front_end.h"

#include <gtest/gtest.h>
#include <signal.h>
#include <sys/resource.h>
#include <unistd.h>

#include <chrono>
#include <fstream>
#include <string>
#include <thread>

#include "palette/hand_over_contract.h"
#include "platform/pc/machine.h"
#include "platform/platform.h"
#include "platform/terminal/terminal_session.h"
#include "pty_run.h"
#include "support/scoped_environment.h"

namespace {

using std::chrono::milliseconds;
using test_support::PtyRun;
using Clock = PtyRun::Clock;
constexpr auto npos = std::string::npos;

constexpr char kBeginSynchronizedUpdate[] = "\x1b[?2026h";
constexpr char kEndSynchronizedUpdate[] = "\x1b[?2026l";
constexpr char kLeaveAlternateScreen[] = "\x1b[?1049l";

// In the child: `program` on this front end, as the terminal programs run.
[[noreturn]] void RunOnTerminal(void (*program)()) {
  const rlimit noCoreFiles{0, 0};
  setrlimit(RLIMIT_CORE, &noCoreFiles);
  terminal::TerminalSession session;
  if (session.Open() != 0) std::_Exit(99);
  terminal::TerminalFrontEnd frontEnd(session, terminal::ColorDepth::kSixteen,
                                      "startup");
  pc::Machine machine(frontEnd, pc::Adapter::kColor, "");
  pc::SetCurrentMachine(&machine);
  frontEnd.Start(machine);
  program();
  machine.End({pc::Ending::Kind::kExit, 0});
}

// `program` on this front end in a pseudo-terminal of its own.
class OnTerminal : public PtyRun {
 public:
  explicit OnTerminal(void (*program)(), int columns = 80, int rows = 25)
      : PtyRun(columns, rows, [program] { RunOnTerminal(program); }) {}

  // Ends the program's last key wait; the program ends with 0.
  void Quit() {
    Type("q");
    EXPECT_EQ(WaitForExit(), 0);
  }
};

void PrintAt(int16_t row, std::string_view text) {
  platform::MoveCursor(row, 1);
  platform::Print(text);
}

// A number from the child's /proc status (`field`: its name and colon).
long StatusField(pid_t pid, const std::string& field) {
  std::ifstream status("/proc/" + std::to_string(pid) + "/status");
  for (std::string line; std::getline(status, line);)
    if (line.rfind(field, 0) == 0) return std::stol(line.substr(field.size()));
  return -1;
}

// Times the child went to sleep so far.
long Sleeps(pid_t pid) { return StatusField(pid, "voluntary_ctxt_switches:"); }

// Screens of different colours in every cell, one per timed wait: far
// more than the terminal holds while it reads nothing.
void DrawColouredScreens(std::uint16_t screens) {
  for (std::uint16_t screen = 0; screen < screens; ++screen) {
    for (std::uint16_t cell = 0; cell < 80 * 24; ++cell) {
      const auto attribute =
          static_cast<std::uint16_t>(1 + (cell * 7 + screen) % 127);
      platform::WriteVideoWord(
          0xB800, static_cast<std::uint16_t>(cell * 2),
          static_cast<std::uint16_t>(attribute << 8 | ('A' + cell % 26)));
    }
    platform::TimedWait({1});
  }
}

void WaitForKey() {
  while (!platform::KeyAvailable()) {
  }
  platform::ReadKey();
}

TEST(TerminalFrontEndTest, ThePcStandsStillWhileTheTerminalIsTooSmall) {
  OnTerminal run(
      [] {
        PrintAt(10, "FIRST");
        WaitForKey();
        PrintAt(11, "GOT");
        platform::TimedWait({5});
        PrintAt(12, "SECOND");
        WaitForKey();
      },
      80, 24);
  ASSERT_NE(run.WaitFor("Make the window at least 80x25 (now 80x24),"), npos);
  ASSERT_NE(run.WaitFor("or press Ctrl+C to end."), npos);
  run.Type("k");
  run.ReadFor(milliseconds(800));
  EXPECT_TRUE(run.Running()) << "the run went on in a window too small";
  EXPECT_EQ(run.output().find("GOT"), npos) << "the key did not wait";
  const auto resized = Clock::now();
  run.Resize(80, 25);
  EXPECT_NE(run.WaitFor("FIRST"), npos);
  EXPECT_NE(run.WaitFor("GOT"), npos);
  EXPECT_NE(run.WaitFor("SECOND"), npos);
  EXPECT_GE(Clock::now() - resized, milliseconds(400))
      << "the half second passed while the window was too small";
  run.Quit();
}

TEST(TerminalFrontEndTest, ATimedWaitKeepsItsRestWhileTheTerminalIsTooSmall) {
  // Taken before the program starts, so that however late this test sees
  // "FIRST" on a loaded machine, the wait cannot have begun before it.
  const auto started = Clock::now();
  OnTerminal run([] {
    PrintAt(10, "FIRST");
    platform::TimedWait({20});
    PrintAt(12, "SECOND");
    WaitForKey();
  });
  ASSERT_NE(run.WaitFor("FIRST"), npos);
  run.Resize(70, 25);
  ASSERT_NE(run.WaitFor("(now 70x25)"), npos);
  const auto stopped = Clock::now();
  run.ReadFor(milliseconds(2500));
  EXPECT_EQ(run.output().find("SECOND"), npos);
  const auto resized = Clock::now();
  run.Resize(80, 25);
  EXPECT_NE(run.WaitFor("SECOND"), npos);
  // At least what was left of the two seconds when the window became too
  // small, less a tick for the wait's first, partial one.
  EXPECT_GE(Clock::now() - resized,
            milliseconds(2000) - (stopped - started) - milliseconds(100));
  run.Quit();
}

// A terminal without an alternate screen shows what was drawn last until
// it is cleared: the clear comes before the alternate screen is left, so
// that on a terminal with one the shell's screen stays as it was.
TEST(TerminalFrontEndTest, TheScreenIsClearedBeforeTheAlternateScreenIsLeft) {
  for (const bool crash : {false, true}) {
    OnTerminal run([] {
      PrintAt(10, "SHOWN");
      WaitForKey();
    });
    ASSERT_NE(run.WaitFor("SHOWN"), npos);
    if (crash)
      run.Signal(SIGSEGV);
    else
      run.Type("x");
    EXPECT_EQ(run.WaitForExit(), crash ? 128 + SIGSEGV : 0);
    const std::string& out = run.output();
    const std::size_t shown = out.rfind("SHOWN");
    const std::size_t cleared = out.find("\x1b[0m\x1b[H\x1b[2J", shown);
    const std::size_t left = out.find(kLeaveAlternateScreen, shown);
    EXPECT_NE(cleared, npos) << (crash ? "crash" : "exit");
    EXPECT_LT(cleared, left) << (crash ? "crash" : "exit");
  }
}

// The start-up side holds a synchronized update from before it leaves the
// alternate screen; the module ends it once it has drawn the carried
// screen, so the terminal shows nothing in between.
TEST(TerminalFrontEndTest, TheHandOverIsOneSynchronizedUpdate) {
  OnTerminal run([] {
    PrintAt(10, "CARRIED");
    platform::TimedWait({1});
    platform::Chain(MENU_MODULE_FILE, {startup::kHandOverCode, 1, 1, 15, 7, 8,
                                       12, 4, 4, 0, 14, 31});
  });
  ASSERT_NE(run.WaitFor("Shared block received"), npos);
  run.Type("x");
  EXPECT_EQ(run.WaitForExit(), 0);
  const std::string& out = run.output();
  const std::size_t left = out.find(kLeaveAlternateScreen, out.find("CARRIED"));
  ASSERT_NE(left, npos);
  const std::size_t held = out.rfind(kBeginSynchronizedUpdate, left);
  const std::size_t ended = out.rfind(kEndSynchronizedUpdate, left);
  ASSERT_NE(held, npos);
  EXPECT_TRUE(ended == npos || ended < held)
      << "the alternate screen was left outside a synchronized update";
  EXPECT_LT(out.find("CARRIED", left), out.find(kEndSynchronizedUpdate, left))
      << "the module ended the update before it drew the carried screen";
}

// The write end of a pipe on which the program says that it hands over.
int handOverMark = -1;

// An ending signal that comes while the hand-over puts back a terminal
// that reads nothing ends the program by that signal; the module does not
// start.
TEST(TerminalFrontEndTest, AnEndingSignalDuringTheHandOverEndsTheProgram) {
  for (const int signal : {SIGTERM, SIGHUP}) {
    int mark[2];
    ASSERT_EQ(pipe(mark), 0);
    handOverMark = mark[1];
    OnTerminal run([] {
      DrawColouredScreens(12);
      if (write(handOverMark, "h", 1) != 1) std::_Exit(98);
      platform::Chain(MENU_MODULE_FILE, {startup::kHandOverCode, 1, 1, 15, 7, 8,
                                         12, 4, 4, 0, 14, 31});
    });
    close(mark[1]);
    char handingOver = 0;
    ASSERT_EQ(read(mark[0], &handingOver, 1), 1);
    close(mark[0]);
    // Within the 100 ms the way out gives the terminal.
    std::this_thread::sleep_for(milliseconds(40));
    run.Signal(signal);
    EXPECT_EQ(run.WaitForExit(milliseconds(5000)), 128 + signal)
        << strsignal(signal);
    EXPECT_EQ(run.output().find("Shared block:"), npos) << "the module ran";
  }
}

// After the terminal is put back, the report names the program, the
// failure and the file with what is wrong with it.
TEST(TerminalFrontEndTest, AFailureReportNamesTheProgramAndTheFile) {
  OnTerminal run([] {
    platform::Chain(
        "/", {startup::kHandOverCode, 1, 1, 15, 7, 8, 12, 4, 4, 0, 14, 31});
  });
  EXPECT_EQ(run.WaitForExit(), 1);
  const std::string& out = run.output();
  const std::size_t report =
      out.find("startup: Failure 75: Path/File access error (/ is a folder)");
  EXPECT_NE(report, npos) << out;
  EXPECT_LT(out.rfind(kLeaveAlternateScreen), report);
}

// Runs of one character go by REP only on a terminal that answers that it
// has it.
TEST(TerminalFrontEndTest, RepeatsCharactersOnlyWhereTheTerminalHasREP) {
  const std::string line(60, '=');
  for (const bool hasRepeat : {false, true}) {
    OnTerminal run([] {
      WaitForKey();
      PrintAt(5, std::string(60, '='));
      WaitForKey();
    });
    ASSERT_NE(run.WaitFor("\x1bP+q726570\x1b\\"), npos);
    if (hasRepeat) run.Type("\x1bP1+r726570=257031256325\x1b\\");
    run.Type("\x1b[?62;22c");
    const std::size_t typed = run.output().size();
    run.Type("k");
    const std::size_t shown =
        run.WaitFor(hasRepeat ? "=\x1b[59b" : line.c_str(), typed);
    // Spelled out in full without it.
    EXPECT_NE(shown, npos) << (hasRepeat ? "REP" : "no REP");
    run.Quit();
  }
}

// Output the terminal had no room for goes out once it has, also the rest
// of the last frame when no frame follows: here screens of different
// colours in every cell, far more than the terminal holds while it reads
// nothing, then a last line.
TEST(TerminalFrontEndTest, OutputHeldBackGoesOutOnceTheTerminalReads) {
  OnTerminal run([] {
    DrawColouredScreens(20);
    PrintAt(25, "LAST LINE");
    WaitForKey();
  });
  std::this_thread::sleep_for(milliseconds(3000));  // reading nothing
  // Then slowly, so that the terminal has room for a part of a frame at a
  // time.
  const auto until = Clock::now() + milliseconds(15000);
  while (run.output().find("LAST LINE") == npos && Clock::now() < until) {
    run.ReadFor(milliseconds(1));
    std::this_thread::sleep_for(milliseconds(20));
  }
  EXPECT_NE(run.output().find("LAST LINE"), npos);
  run.Quit();
}

// In the child: the start of the next horizontal retrace, polled as
// programs poll the retrace bit.
void AwaitHorizontalRetrace() {
  while (platform::ReadPort(platform::kColorStatusPort) & 1) {
  }
  while (!(platform::ReadPort(platform::kColorStatusPort) & 1)) {
  }
}

// The times the child sleeps from a key typed at its key wait after READY
// until shortly after it shows DONE.
long SleepsAfterKey(OnTerminal& run) {
  EXPECT_NE(run.WaitFor("READY"), npos);
  run.ReadFor(milliseconds(100));  // into the key wait
  const long before = Sleeps(run.pid());
  run.Type("k");
  EXPECT_NE(run.WaitFor("DONE"), npos);
  run.ReadFor(milliseconds(100));
  return Sleeps(run.pid()) - before;
}

// The front end sleeps when the program waits for the clock, but at most
// once per frame: nothing the terminal shows changes in between.
TEST(TerminalFrontEndTest, SleepsAtMostOncePerFrameWhileTheProgramPolls) {
  constexpr int kFrames = 35;  // half a second
  OnTerminal run([] {
    PrintAt(1, "READY");
    WaitForKey();
    // One cell per horizontal retrace, as windows are drawn (the
    // vertical retrace is one long high of the retrace bit).
    const int lines =
        kFrames * static_cast<int>(pc::CrtTiming::Vga().visibleLines);
    for (int line = 0; line < lines; ++line) {
      AwaitHorizontalRetrace();
      platform::WriteVideoWord(platform::kColorSegment, line % 2000 * 2,
                               static_cast<std::uint16_t>(0x1F41 + line % 26));
    }
    PrintAt(25, "DONE");
    WaitForKey();
  });
  // One sleep per frame: the half second's (it may begin within one) and
  // DONE's at the next; then the second key wait's. A loaded machine may
  // add a few voluntary switches of its own, so the bound allows twice
  // that; sleeping at every retrace edge made thousands.
  EXPECT_LE(SleepsAfterKey(run), 2 * (kFrames + 3));
  run.Quit();
}

// The program sleeps only for frames that show something: not at the
// retraces it waits for without drawing, nor between the end of a timed
// wait and the retrace that shows what it draws next.
TEST(TerminalFrontEndTest, WakesOnlyForFramesThatShowSomething) {
  OnTerminal run([] {
    PrintAt(1, "READY");
    WaitForKey();
    // Three frames of horizontal retraces, as a window saves its cells.
    const int lines = 3 * static_cast<int>(pc::CrtTiming::Vga().visibleLines);
    for (int line = 0; line < lines; ++line) {
      AwaitHorizontalRetrace();
    }
    PrintAt(2, "POLLED");
    platform::TimedWait({1});
    PrintAt(3, "DONE");
    WaitForKey();
  });
  EXPECT_EQ(SleepsAfterKey(run), 3)
      << "POLLED's frame, the timed wait, the key wait";
  run.Quit();
}

// A paste far larger than the keyboard takes: the PC's buffer takes the
// first keys, the rest are refused with the bell, and the program keeps
// no copy of them.
TEST(TerminalFrontEndTest, APasteKeepsNoMoreThanTheKeyboardTakes) {
  OnTerminal run([] {
    PrintAt(1, "READY");
    // Longer than the paste takes on a loaded machine.
    platform::TimedWait(platform::TenthSeconds{60});
    std::string keys;
    while (platform::KeyAvailable()) keys += platform::ReadKey().View();
    PrintAt(2, "KEYS " + keys + '.');
    WaitForKey();
  });
  ASSERT_NE(run.WaitFor("READY"), npos);
  const long before = StatusField(run.pid(), "VmHWM:");
  run.Type(std::string(8 << 20, 'x'));
  const long after = StatusField(run.pid(), "VmHWM:");
  EXPECT_LT(after - before, 1024) << "kB more at the peak";
  EXPECT_NE(run.WaitFor("KEYS " + std::string(15, 'x') + '.'), npos);
  EXPECT_NE(run.output().find('\a'), npos) << "the bell";
  run.Quit();
}

// A PC's retrace phase at power-on is arbitrary: the first frame the
// program draws shows as soon as it waits, not after a sleep until the
// emulated clock reaches its first vertical retrace. From a terminal that
// does not answer the start-up queries, it waits for them one frame at most.
TEST(TerminalFrontEndTest, TheFirstFrameShowsWithoutASleep) {
  OnTerminal run([] {
    PrintAt(10, "FIRST");
    WaitForKey();
  });
  ASSERT_NE(run.WaitFor("FIRST"), npos);
  run.ReadFor(milliseconds(100));
  EXPECT_EQ(Sleeps(run.pid()), 2) << "the wait for the answers, the key wait";
  run.Quit();
}

// The first frame uses what the terminal answers, when it answers at once.
TEST(TerminalFrontEndTest, TheFirstFrameWaitsForTheAnswers) {
  OnTerminal run([] {
    PrintAt(5, std::string(60, '='));
    WaitForKey();
  });
  ASSERT_NE(run.WaitFor("\x1b[c"), npos);
  run.Type("\x1bP1+r726570=257031256325\x1b\\\x1b[?62;22c");
  EXPECT_NE(run.WaitFor("=\x1b[59b"), npos) << "REP in the first frame";
  EXPECT_EQ(run.output().find(std::string(60, '=')), npos);
  run.Quit();
}

// A terminal larger than 80x25 gets colours only in the screen's cells: the
// clear in its own colours, a row of blanks erased to column 80, not to
// its edge; an 80x25 one the shorter erases to its edges.
TEST(TerminalFrontEndTest, DrawsNothingPastTheScreenInALargerTerminal) {
  for (const bool larger : {false, true}) {
    OnTerminal run(
        [] {
          WaitForKey();
          platform::SetColor(15, 1);
          PrintAt(1, std::string(80, ' '));
          PrintAt(2, "DONE");
          WaitForKey();
        },
        larger ? 100 : 80, larger ? 30 : 25);
    ASSERT_NE(run.WaitFor("\x1b[c"), npos);
    const std::size_t typed = run.output().size();
    run.Type("k");
    const std::size_t done = run.WaitFor("DONE", typed);
    ASSERT_NE(done, npos);
    const std::string& output = run.output();
    const std::size_t clear = output.find("\x1b[2J");
    ASSERT_NE(clear, npos);
    EXPECT_EQ(output.compare(clear - 7, 7, "\x1b[0m\x1b[H") == 0, larger)
        << (larger ? "100x30" : "80x25");
    EXPECT_EQ(output.substr(typed, done - typed).find("\x1b[K") == npos, larger)
        << (larger ? "100x30" : "80x25");
    run.Quit();
  }
}

// The first key read, shown as "KEY <its first byte>".
void ShowFirstKey() {
  while (!platform::KeyAvailable()) {
  }
  PrintAt(10, "KEY " + std::to_string(platform::ReadKey().bytes[0]) + '.');
  WaitForKey();
}

// Over a slow link an answer to the start-up queries may come split after
// its Esc byte: while the answers are due, that Esc begins one and is no
// key.
TEST(TerminalFrontEndTest, AnAnswerSplitAfterItsEscIsNoKey) {
  OnTerminal run(ShowFirstKey);
  ASSERT_NE(run.WaitFor("\x1b[c"), npos);
  run.Type("\x1b");
  std::this_thread::sleep_for(milliseconds(80));
  run.Type("[?1u\x1b[?62;22c");
  ASSERT_NE(run.WaitFor("\x1b[>1u"), npos) << "the kitty protocol chosen";
  run.Type("k");
  EXPECT_NE(run.WaitFor("KEY 107."), npos);
  run.Quit();
}

// A terminal that never answers: an Esc typed meanwhile is the Esc key
// once the answers can no longer come.
TEST(TerminalFrontEndTest, AnEscWhileTheAnswersAreDueIsTheKeyAtTheirBound) {
  OnTerminal run(ShowFirstKey);
  ASSERT_NE(run.WaitFor("\x1b[c"), npos);
  const Clock::time_point asked = Clock::now();
  run.Type("\x1b");
  ASSERT_NE(run.WaitFor("KEY 27.", 0, milliseconds(3000)), npos);
  const auto waited = Clock::now() - asked;
  EXPECT_GE(waited, milliseconds(900)) << "no answer could have come later";
  run.Quit();
}

// Inside GNU screen erased cells would show the default background: a
// row of blue blanks is printed there, erased elsewhere.
TEST(TerminalFrontEndTest, ErasesNoColouredBlanksInsideGnuScreen) {
  for (const bool inScreen : {false, true}) {
    // Inherited by the program's process.
    const test_support::ScopedEnvironment sty(
        "STY", inScreen ? "1234.pts-0.host" : nullptr);
    OnTerminal run([] {
      WaitForKey();
      platform::SetColor(15, 1);
      PrintAt(5, std::string(80, ' '));
      PrintAt(6, "DONE");
      WaitForKey();
    });
    ASSERT_NE(run.WaitFor("\x1b[c"), npos);
    const std::size_t typed = run.output().size();
    run.Type("k");
    const std::size_t done = run.WaitFor("DONE", typed);
    ASSERT_NE(done, npos);
    const std::string frame = run.output().substr(typed, done - typed);
    EXPECT_EQ(frame.find("\x1b[K") == npos, inScreen)
        << (inScreen ? "in GNU screen" : "elsewhere");
    run.Quit();
  }
}

}  // namespace
