// The DOS build in DOSBox, driven with real key presses, against the same
// sequence on the emulated PC: the same sources must leave the same video
// memory, cell for cell.
#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "dosbox_session.h"
#include "platform/dos/dos_usage.h"
#include "platform/module_declaration.h"
#include "platform/pc/keys.h"
#include "platform/usage.h"
#include "support/dos_module_bytes.h"
#include "support/headless_run.h"

namespace dos_test {
namespace {

using Steps = std::vector<std::string>;
using platform::module_declaration::kSharedBlockDeclaration;
using test_support::ExpectMenuOver;
using test_support::HeadlessRun;
using test_support::kComEnd;
using test_support::RandomBytes;
constexpr pc::Nanos kDuringTitlePause = pc::kSecond;
constexpr pc::Nanos kDuringVersionWindow = 3500 * pc::kMillisecond;

// In DOSBox: the first dump lands in the pause after the title, the next
// new screen is the version window's, the one after it the first page's.
const Steps kInTitlePause = {"ready", "dump"};
const Steps kToFirstPage = {"ready", "dump", "dumpnew", "dumpnew"};

Steps Then(Steps steps, const Steps& more) {
  steps.insert(steps.end(), more.begin(), more.end());
  return steps;
}

Screen DumpOf(const DosboxSession& session, int n) {
  const std::optional<Screen> screen = session.Dump(n);
  EXPECT_TRUE(screen.has_value()) << "no dump " << n << "\n" << session.Log();
  return screen.value_or(Screen{});
}

void ExpectSameScreen(const Screen& expected, const Screen& actual,
                      const std::string& what) {
  const std::string differences = screen::Differences(expected, actual);
  EXPECT_TRUE(differences.empty()) << what << " differs:\n"
                                   << differences << "in DOSBox:\n"
                                   << Describe(actual);
}

// Grey on black throughout, the prompt from the top (DOS ends a program's
// line first) and below it only the commands that ran after the program.
void ExpectPromptOnACleanScreen(const Screen& screen) {
  for (std::size_t cell = 0; cell < screen.size(); ++cell)
    ASSERT_EQ(screen[cell] >> 8, 0x07) << "cell " << cell << " of\n"
                                       << Describe(screen);
  EXPECT_EQ(RowText(screen, 2).substr(0, 4), "A:\\>") << Describe(screen);
  for (int row = 5; row <= 25; ++row)
    EXPECT_EQ(RowText(screen, row), std::string(80, ' '))
        << "row " << row << " of\n"
        << Describe(screen);
}

// Runs the start-up program from A: between two records of the machine's
// state; `afterwards` are commands run at once after it.
std::string Commands(const std::string& arguments = "",
                     const std::string& afterwards = "") {
  return "c:\\state.com c:\\before.txt\na:\nstartup" + arguments + "\n" +
         afterwards + "c:\\state.com c:\\after.txt\n";
}

class DosSessionTest : public ::testing::Test {
 protected:
  void SetUp() override { session_.CopyIn(TestBuildFile("STATE.COM")); }

  // The vectors, cursor shape and speaker are as the program found them.
  void ExpectMachineRestored() const {
    const std::string before = session_.ReadFile("BEFORE.TXT");
    ASSERT_FALSE(before.empty()) << session_.Log();
    EXPECT_EQ(session_.ReadFile("AFTER.TXT"), before);
    EXPECT_EQ(before.find("CURSOR=2"), std::string::npos) << before;
  }

  DosboxSession session_;
};

TEST_F(DosSessionTest, MainSequence) {
  session_.CopyIn(TestBuildFile("SCREEN.COM"));
  const int status = session_.Run(
      "svga_s3", {TestBuildFile("DISK1.IMG")},
      Commands("", "c:\\screen.com c:\\screen.bin\n"),
      Then(kToFirstPage, {"key", "space", "dump", "key", "space", "dump", "key",
                          "space", "ready", "dump", "key", "Return"}));
  ASSERT_EQ(status, 0) << session_.Log();

  HeadlessRun run("", pc::Adapter::kColor, true);
  ExpectSameScreen(run.At(kDuringTitlePause), DumpOf(session_, 1), "title");
  ExpectSameScreen(run.At(kDuringVersionWindow), DumpOf(session_, 2),
                   "version window");
  for (int page = 1; page <= 3; ++page) {
    ExpectSameScreen(run.AtNextKeyWait(), DumpOf(session_, 2 + page),
                     "page " + std::to_string(page));
    run.Press(pc::keys::Space());
  }
  ExpectMenuOver(run.RunToEnd(), DumpOf(session_, 6));
  ExpectMachineRestored();
  // The stand-in module ended on its key with a clean screen.
  const std::optional<Screen> screen = session_.ScreenFile("SCREEN.BIN");
  ASSERT_TRUE(screen.has_value()) << session_.Log();
  ExpectPromptOnACleanScreen(*screen);
}

TEST_F(DosSessionTest, EscGoesStraightToTheHandOverAndShiftEscDoesNot) {
  const int status = session_.Run(
      "svga_s3", {TestBuildFile("DISK1.IMG")}, Commands(),
      Then(kToFirstPage, {"key", "shift+Escape", "dump", "key", "space", "dump",
                          "key", "Escape", "ready", "dump", "key", "Return"}));
  ASSERT_EQ(status, 0) << session_.Log();

  HeadlessRun run("", pc::Adapter::kColor, true);
  ExpectSameScreen(run.AtNextKeyWait(), DumpOf(session_, 3), "first page");
  run.Press(pc::keys::Esc(platform::keyflags::kLeftShift));
  ExpectSameScreen(run.AtNextKeyWait(), DumpOf(session_, 4),
                   "first page after Shift+Esc");
  run.Press(pc::keys::Space());
  ExpectSameScreen(run.AtNextKeyWait(), DumpOf(session_, 5), "second page");
  run.Press(pc::keys::Esc());
  ExpectMenuOver(run.RunToEnd(), DumpOf(session_, 6));
  ExpectMachineRestored();
}

// Alt+Space is the space bar's character with Alt (3920h): it goes on to
// the next page in DOSBox and on the emulated PC alike.
TEST_F(DosSessionTest, AltSpaceGoesOnAsTheSpaceBarDoes) {
  const int status = session_.Run(
      "svga_s3", {TestBuildFile("DISK1.IMG")}, Commands(),
      Then(kToFirstPage, {"key", "alt+space", "dump", "key", "Escape", "ready",
                          "dump", "key", "Return"}));
  ASSERT_EQ(status, 0) << session_.Log();

  HeadlessRun run("", pc::Adapter::kColor, true);
  ExpectSameScreen(run.AtNextKeyWait(), DumpOf(session_, 3), "first page");
  run.Press(pc::keys::WithAlt(pc::keys::Space()));
  ExpectSameScreen(run.AtNextKeyWait(), DumpOf(session_, 4), "after Alt+Space");
  run.Press(pc::keys::Esc());
  ExpectMenuOver(run.RunToEnd(), DumpOf(session_, 5));
}

TEST_F(DosSessionTest, RecoveryDialogFromDiskTwoThenHandOverFromDiskOne) {
  const int status = session_.Run(
      "svga_s3", {TestBuildFile("DISK2.IMG"), TestBuildFile("DISK1.IMG")},
      Commands(),
      // The dumps after a key wait until the window it opens or removes
      // is complete.
      Then(kToFirstPage,
           {"key",  "Escape", "dump",  "key",   "x",   "sleep", "2",
            "dump", "key",    "space", "sleep", "1",   "dump",  "swap",
            "key",  "Return", "ready", "dump",  "key", "Return"}));
  ASSERT_EQ(status, 0) << session_.Log();

  HeadlessRun run("", pc::Adapter::kColor, false);
  ExpectSameScreen(run.AtNextKeyWait(), DumpOf(session_, 3), "first page");
  run.Press(pc::keys::Esc());
  ExpectSameScreen(run.AtNextKeyWait(), DumpOf(session_, 4), "recovery dialog");
  run.Press(pc::keys::ForCharacter('x'));
  const Screen refusal = DumpOf(session_, 5);
  ExpectSameScreen(run.AtNextKeyWait(), refusal, "refusal window");
  // One prompt alone on the frame line.
  EXPECT_NE(RowText(refusal, 24).find("Press <SPACE> to try again."),
            std::string::npos)
      << Describe(refusal);
  EXPECT_EQ(RowText(refusal, 24).find("[SPACE]"), std::string::npos)
      << Describe(refusal);
  run.Press(pc::keys::Space());
  ExpectSameScreen(run.AtNextKeyWait(), DumpOf(session_, 6),
                   "recovery dialog again");
  run.AddModule();
  run.Press(pc::keys::Enter());
  ExpectMenuOver(run.RunToEnd(), DumpOf(session_, 7));
  ExpectMachineRestored();
}

TEST_F(DosSessionTest, MonochromeAdapter) {
  const int status = session_.Run(
      "hercules", {TestBuildFile("DISK1.IMG")}, Commands(" /M"),
      Then(kToFirstPage, {"key", "Escape", "ready", "dump", "key", "Return"}));
  ASSERT_EQ(status, 0) << session_.Log();

  HeadlessRun run("/M", pc::Adapter::kMonochrome, true);
  ExpectSameScreen(run.At(kDuringTitlePause), DumpOf(session_, 1), "title");
  ExpectSameScreen(run.At(kDuringVersionWindow), DumpOf(session_, 2),
                   "version window");
  ExpectSameScreen(run.AtNextKeyWait(), DumpOf(session_, 3), "first page");
  run.Press(pc::keys::Esc());
  ExpectMenuOver(run.RunToEnd(), DumpOf(session_, 4));
  ExpectMachineRestored();
}

// "/?" prints the usage text to standard output and ends at once with 0,
// the screen and the machine untouched; any other text is the program's
// own command line (only "/M" picks the monochrome colours).
TEST_F(DosSessionTest, UsageTextAndBackToThePrompt) {
  session_.CopyIn(TestBuildFile("SCREEN.COM"));
  const int status =
      session_.Run("svga_s3", {TestBuildFile("DISK1.IMG")},
                   "c:\\state.com c:\\before.txt\n"
                   "a:\n"
                   "startup /? > c:\\usage.txt\n"
                   "if not errorlevel 1 echo ended with 0> c:\\status.txt\n"
                   "c:\\screen.com c:\\after.bin\n"
                   "c:\\state.com c:\\after.txt\n"
                   "startup --version > c:\\version.txt\n",
                   {});
  ASSERT_EQ(status, 0) << session_.Log();
  std::string usage =
      "Usage: STARTUP " + std::string(kProgramUsage.synopsis) + "\r\n";
  platform::usage::WriteUsageLines(
      kProgramUsage, dos::kPlatformUsage,
      [&usage](std::string_view line) { usage += std::string(line) + "\r\n"; });
  EXPECT_EQ(session_.ReadFile("USAGE.TXT"), usage);
  EXPECT_EQ(session_.ReadFile("STATUS.TXT"), "ended with 0\r\n");
  std::string version;
  for (const std::string_view line : kProgramUsage.version)
    version += std::string(line) + "\r\n";
  EXPECT_EQ(session_.ReadFile("VERSION.TXT"), version);
  ExpectMachineRestored();
  // The screen shows the prompt and the commands, nothing of the title.
  const std::optional<Screen> after = session_.ScreenFile("AFTER.BIN");
  ASSERT_TRUE(after.has_value()) << session_.Log();
  const std::string shown = Describe(*after);
  EXPECT_NE(shown.find("A:\\>startup /? > c:\\usage.txt"), std::string::npos)
      << shown;
  EXPECT_EQ(shown.find('#', shown.find("A:\\>startup /?")), std::string::npos)
      << shown;
}

// While no key waits, the key poll halts the processor until the next
// interrupt: about one poll per timer tick, not thousands.
TEST_F(DosSessionTest, KeyPollHaltsUntilTheNextInterrupt) {
  session_.CopyIn(TestBuildFile("POLLS.COM"));
  const int status =
      session_.Run("svga_s3", {}, "c:\\polls.com c:\\polls.txt\n", {});
  ASSERT_EQ(status, 0) << session_.Log();
  const std::string polls = session_.ReadFile("POLLS.TXT");
  ASSERT_FALSE(polls.empty()) << session_.Log();
  EXPECT_LE(std::stoi(polls), 3 * 10) << "polls in ten ticks";
}

// A valid .EXE module that declares the shared block but asks for a
// minimum of FFFF0h bytes beyond its image, which no DOS can give: EXEC
// fails with error 8. `after` follows the load image in the file.
std::string ExeNeedingAllMemory(const std::string& after = "") {
  return test_support::Exe(std::string(kSharedBlockDeclaration), after,
                           {{0x0A, 0xFFFF},    // minimum allocation
                            {0x0C, 0xFFFF},    // maximum allocation
                            {0x10, 0x0100}});  // SP
}

// DOSBox's open gives the true DOS error codes; the chain reports them with
// the numbers of the system. A failure that is not trapped (a bad module,
// an EXEC that fails) ends the program with its report, and the machine as
// it was. Files that are not programs by their own header never run, and
// the check reads no further than it needs, however large the file.
TEST_F(DosSessionTest, FailuresToOpenTheModuleAndBadModules) {
  const std::string declaration(kSharedBlockDeclaration);
  const std::string large(10 << 20, 'x');
  session_.CopyIn(TestBuildFile("CHAINT.COM"));
  session_.WriteFile("EMPTY.TBC", "");
  session_.WriteFile("TEXT.TBC",
                     "Module CHAIN-SHARED-BLOCK:INT16*12;\r\n");  // 37 bytes
  session_.WriteFile("MZDECL.TBC", "MZ" + declaration);
  session_.WriteFile("MZRANDOM.TBC", "MZ" + RandomBytes(300) + declaration);
  session_.WriteFile("RANDOM.TBC", RandomBytes(300) + declaration);
  session_.WriteFile("LARGE.TBC", large + declaration);
  session_.WriteFile("OTHER.TBC",
                     "\xEB\x1C"
                     "CHAIN-SHARED-BLOCK:INT16*11;" +
                         kComEnd);
  session_.WriteFile("HUGE.TBC", ExeNeedingAllMemory());
  session_.WriteFile("LARGEEXE.TBC", ExeNeedingAllMemory(large));
  std::filesystem::create_directory(session_.folder() + "/ADIR");
  const int status = session_.Run("svga_s3", {},
                                  "c:\n"
                                  "state before.txt\n"
                                  "chaint NOFILE.TBC > r53.txt\n"
                                  "chaint NODIR\\X.TBC > r76.txt\n"
                                  "chaint ADIR > r75.txt\n"
                                  "chaint /FULL STATE.COM > r67.txt\n"
                                  "chaint EMPTY.TBC > rempty.txt\n"
                                  "chaint TEXT.TBC > rtext.txt\n"
                                  "chaint MZDECL.TBC > rmzdecl.txt\n"
                                  "chaint MZRANDOM.TBC > rmzrand.txt\n"
                                  "chaint RANDOM.TBC > rrandom.txt\n"
                                  "chaint LARGE.TBC > rlarge.txt\n"
                                  "chaint OTHER.TBC > r201.txt\n"
                                  "chaint HUGE.TBC > r7.txt\n"
                                  "chaint LARGEEXE.TBC > r7large.txt\n"
                                  "chaint /BREAK HUGE.TBC > rbreak.txt\n"
                                  "if errorlevel 255 echo broken> broken.txt\n"
                                  "state after.txt\n",
                                  {});
  ASSERT_EQ(status, 0) << session_.Log();
  // The report names the program as DOS started it, and the file.
  const auto reportOf = [](const std::string& failure,
                           const std::string& file) {
    return "\r\nCHAINT: Failure " + failure + " (" + file + ")\r\n";
  };
  const std::string notAModule = "200: Not a valid module";
  const std::string outOfMemory = "7: Out of memory";
  const struct {
    const char* file;
    std::string report;
  } kReports[] = {
      {"R53.TXT", "Chain returned 53\r\n"},
      {"R76.TXT", "Chain returned 76\r\n"},
      {"R75.TXT", "Chain returned 75\r\n"},
      {"R67.TXT", "Chain returned 67\r\n"},
      {"REMPTY.TXT", reportOf(notAModule, "EMPTY.TBC")},
      {"RTEXT.TXT", reportOf(notAModule, "TEXT.TBC")},
      {"RMZDECL.TXT", reportOf(notAModule, "MZDECL.TBC")},
      {"RMZRAND.TXT", reportOf(notAModule, "MZRANDOM.TBC")},
      {"RRANDOM.TXT", reportOf(notAModule, "RANDOM.TBC")},
      {"RLARGE.TXT", reportOf(notAModule, "LARGE.TBC")},
      {"R201.TXT", reportOf("201: Shared block does not match", "OTHER.TBC")},
      {"R7.TXT", reportOf(outOfMemory, "HUGE.TBC")},
      {"R7LARGE.TXT", reportOf(outOfMemory, "LARGEEXE.TBC")},
      // The break key ends the check before it decides anything.
      {"RBREAK.TXT", ""},
      {"BROKEN.TXT", "broken\r\n"},
  };
  for (const auto& [file, report] : kReports)
    EXPECT_EQ(session_.ReadFile(file), report) << file;
  ExpectMachineRestored();
}

// A block of a module's own layout: the sender (started as a .COM, DOS
// runs no other name from its prompt) hands over to a receiver of the same
// layout, which shows the values and ends on a key with status 0; a
// receiver of the twelve values is refused.
TEST_F(DosSessionTest, OwnBlockGoesOnlyToAModuleOfItsLayout) {
  const std::string modules = DOS_TEST_MODULES_DIR;
  std::ifstream sender(modules + "/SENDER.TBC", std::ios::binary);
  session_.WriteFile("SENDER.COM",
                     std::string(std::istreambuf_iterator<char>(sender), {}));
  session_.CopyIn(modules + "/RECEIVER.TBC");
  session_.CopyIn(TestBuildFile("MENUDOS.TBC"));
  const int status =
      session_.Run("svga_s3", {},
                   "c:\n"
                   "sender\n"
                   "if not errorlevel 1 echo received> received.txt\n"
                   "copy menudos.tbc receiver.tbc\n"
                   "sender > r201.txt\n",
                   {"ready", "dump", "key", "x"});
  ASSERT_EQ(status, 0) << session_.Log();
  EXPECT_EQ(RowText(DumpOf(session_, 1), 1).substr(0, 25),
            "Received: 7 -32768 32767 ");
  EXPECT_EQ(session_.ReadFile("RECEIVED.TXT"), "received\r\n");
  EXPECT_EQ(session_.ReadFile("R201.TXT"),
            "\r\nSENDER: Failure 201: Shared block does not match "
            "(RECEIVER.TBC)\r\n");
}

// The sample course built against the installed kit, its keys pressed a
// few seconds apart (its modules have no test hooks to say when they
// wait): through each lesson, the first one's text field and each
// question, each time back at the menu on the next item, so that the last
// Enter chooses the way out, confirmed with Y; the course then ends with
// status 0 on a clean screen.
TEST_F(DosSessionTest, SampleCourseRunsThroughItsLessons) {
  for (const char* file : {"STARTUP.COM", "MENUDOS.TBC", "LESSON1.TBC",
                           "LESSON2.TBC", "LESSON3.TBC"})
    session_.CopyIn(std::string(SAMPLE_COURSE_DOS_DIR) + "/" + file);
  session_.CopyIn(TestBuildFile("SCREEN.COM"));
  // Each lesson: open it, scroll its text to the end and go on; in the
  // first, type a line in its field (a character taken back) and go on past
  // the greeting; answer the question and go on past the verdict.
  const Steps toTheQuestion = {"key", "Return", "sleep", "3",
                               "key", "End",    "sleep", "1",
                               "key", "Return", "sleep", "3"};
  const Steps typeALine = {"key",       "a",     "key",    "x",     "key",
                           "BackSpace", "key",   "Return", "sleep", "2",
                           "key",       "space", "sleep",  "3"};
  const auto answer = [](const char* key) {
    return Steps{"key", key, "sleep", "2", "key", "space", "sleep", "3"};
  };
  Steps steps = {"sleep", "3", "key", "Escape", "sleep", "3"};
  steps = Then(Then(Then(steps, toTheQuestion), typeALine), answer("2"));
  steps = Then(Then(steps, toTheQuestion), answer("2"));
  steps = Then(Then(steps, toTheQuestion), answer("1"));
  // The way out, confirmed.
  steps = Then(steps, {"key", "Return", "sleep", "3", "key", "y"});
  const int status = session_.Run("svga_s3", {},
                                  "c:\n"
                                  "startup\n"
                                  "if not errorlevel 1 echo ended> ended.txt\n"
                                  "c:\\screen.com c:\\screen.bin\n",
                                  steps);
  ASSERT_EQ(status, 0) << session_.Log();
  EXPECT_EQ(session_.ReadFile("ENDED.TXT"), "ended\r\n");
  const std::optional<Screen> screen = session_.ScreenFile("SCREEN.BIN");
  ASSERT_TRUE(screen.has_value()) << session_.Log();
  for (std::size_t cell = 0; cell < screen->size(); ++cell)
    ASSERT_EQ((*screen)[cell] >> 8, 0x07) << "cell " << cell << " of\n"
                                          << Describe(*screen);
}

// The break keys end the program at once, wherever it waits, with the
// break status, the machine as it was found and a clean screen with the
// prompt at the top; in the stand-in module as well. DOSBox sends
// Ctrl+Break as Pause's own sequence with Ctrl held (its BIOS raises no
// INT 1Bh).
struct BreakCase {
  std::string name;
  std::string keys;
  Steps toWhere;
};

const Steps kToMenu = Then(kToFirstPage, {"key", "Escape", "ready"});

class DosBreakTest : public DosSessionTest,
                     public ::testing::WithParamInterface<BreakCase> {};

TEST_P(DosBreakTest, EndsTheProgramWithTheMachineRestored) {
  session_.CopyIn(TestBuildFile("SCREEN.COM"));
  const int status =
      session_.Run("svga_s3", {TestBuildFile("DISK1.IMG")},
                   Commands("",
                            "if errorlevel 255 echo broken> c:\\status.txt\n"
                            "c:\\screen.com c:\\screen.bin\n"),
                   Then(GetParam().toWhere, {"key", GetParam().keys}));
  ASSERT_EQ(status, 0) << "the program did not end\n" << session_.Log();
  EXPECT_EQ(session_.ReadFile("STATUS.TXT"), "broken\r\n");
  ExpectMachineRestored();
  const std::optional<Screen> screen = session_.ScreenFile("SCREEN.BIN");
  ASSERT_TRUE(screen.has_value()) << session_.Log();
  ExpectPromptOnACleanScreen(*screen);
}

INSTANTIATE_TEST_SUITE_P(
    BreakKeys, DosBreakTest,
    ::testing::Values(BreakCase{"CtrlCInTimedWait", "ctrl+c", kInTitlePause},
                      BreakCase{"CtrlCAtPage", "ctrl+c", kToFirstPage},
                      BreakCase{"CtrlCAtMenu", "ctrl+c", kToMenu},
                      BreakCase{"CtrlBreakInTimedWait", "ctrl+Pause",
                                kInTitlePause},
                      BreakCase{"CtrlBreakAtPage", "ctrl+Pause", kToFirstPage},
                      BreakCase{"CtrlBreakAtMenu", "ctrl+Pause", kToMenu}),
    [](const ::testing::TestParamInfo<BreakCase>& test) {
      return test.param.name;
    });

}  // namespace
}  // namespace dos_test

int main(int argc, char** argv) {
  ::testing::InitGoogleTest(&argc, argv);
  const std::string missing = dos_test::MissingTool();
  if (!missing.empty()) {
    std::printf(
        "SKIP: %s is not installed; the DOSBox tests need "
        "dosbox, xvfb and xdotool\n",
        missing.c_str());
    return dos_test::kSkipStatus;
  }
  if (!std::filesystem::exists(dos_test::TestBuildFile("DISK1.IMG"))) {
    std::printf("The DOS build is missing: build the target dos_build\n");
    return 1;
  }
  const int status = RUN_ALL_TESTS();
  const ::testing::UnitTest& tests = *::testing::UnitTest::GetInstance();
  // Each CTest entry names its case with a filter: one that matches
  // nothing (a renamed case) must fail, not pass empty.
  if (tests.test_to_run_count() == 0) {
    std::printf("No test matches the filter\n");
    return 1;
  }
  std::printf("%d passed, %d failed\n", tests.successful_test_count(),
              tests.failed_test_count());
  return status;
}
