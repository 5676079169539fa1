/*
 * Runs the start-up program through to the hand-over and checks what the module receives: its
 * path, the shared block and the screen. One test takes the short way with an early Esc and varies
 * only the command line; the other answers all the pages, once for each palette.
 */
#include "support/flow_support.h"

namespace startup {
namespace {

TEST_F(StartUpTest, TheCommandLineAloneChoosesThePalette) {
  WriteModule();
  // Only the two characters /M, in either case, select monochrome. The whole command line must
  // match: a trailing space as in "/M " or a second switch gives color.
  const std::pair<const char*, ColorMode> cases[] = {
      {"", ColorMode::kColor},        {"/M", ColorMode::kMonochrome},
      {"/m", ColorMode::kMonochrome}, {"/M ", ColorMode::kColor},
      {"/Mono", ColorMode::kColor},   {"M", ColorMode::kColor},
      {"-M", ColorMode::kColor},      {"/M /X", ColorMode::kColor},
      {"/N", ColorMode::kColor},
  };
  for (const auto& [commandLine, mode] : cases) {
    headless::HeadlessPc pc({.commandLine = commandLine});
    pc.PressAt(pc::kSecond, pc::keys::Esc());  // straight to the hand-over
    pc.Start(StartUp);
    const headless::Outcome outcome = pc.RunUntilIdle();
    ASSERT_EQ(outcome.kind, Kind::kReplaced) << '"' << commandLine << '"';
    EXPECT_EQ(outcome.replacement->block.values, ExpectedBlock(mode))
        << '"' << commandLine << '"';
  }
}

class WholeRunTest : public StartUpTest,
                     public ::testing::WithParamInterface<ColorMode> {};

TEST_P(WholeRunTest, HandsOverTheBlockWithTheTitleOnScreen) {
  WriteModule();
  headless::HeadlessPc pc(
      {.commandLine = GetParam() == ColorMode::kMonochrome ? "/M" : ""});
  AnswerThePages(pc);
  pc.Start(StartUp);
  const headless::Outcome outcome = pc.RunUntilIdle();
  ASSERT_EQ(outcome.kind, Kind::kReplaced) << pc.ScreenText();
  EXPECT_EQ(outcome.replacement->path, folder_ + "/MENUDOS.TBC");
  EXPECT_EQ(outcome.replacement->block.values, ExpectedBlock(GetParam()));
  EXPECT_TRUE(SameAs(outcome.replacement->screen.cells, TitleAlone(GetParam()),
                     Rect{1, 1, 25, 80}, true));
  // A run without Esc closes its own windows, so none may be left over the title.
  EXPECT_EQ(WindowCount(), 0);
}

INSTANTIATE_TEST_SUITE_P(BothPalettes, WholeRunTest,
                         ::testing::Values(ColorMode::kColor,
                                           ColorMode::kMonochrome),
                         [](const auto& test) {
                           // Gives the two test instances readable names instead of the numbers
                           // GoogleTest would use.
                           return test.param == ColorMode::kColor
                                      ? "Color"
                                      : "Monochrome";
                         });

}  // namespace
}  // namespace startup
