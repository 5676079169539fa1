/*
 * Prints text into and onto the frame of the newest window and checks the position, the colour and
 * that no other cell changes. PrintAt and PrintCentered count rows from the window's top edge, so
 * row 0 is the frame itself, while PrintOnFrame picks one of six places on the top or bottom
 * border. Expected screens start from a snapshot taken once the windows are open, and the text is
 * written over it.
 */
#include <gtest/gtest.h>

#include <string_view>

#include "support/window_pc.h"
#include "video/screen_rect.h"

namespace startup {
namespace {

constexpr std::string_view kTen = "0123456789";
constexpr std::string_view kPrompt = "<Press [SPACE] To Go On>";

enum class Routine { kAt, kCentered, kOnFrame };

// A row of 0 means that nothing should be printed. Screen rows count from 1, so 0 can't be a real
// position.
struct TextCase {
  const char* name;
  ScreenRect window;
  Routine routine;
  int16_t first, second;  // row and column, row, or position
  std::string_view text;
  int row, col;  // where the text should start
};

class WindowTextTest : public testing::TestWithParam<TextCase> {};

TEST_P(WindowTextTest, PlacesTheTextRelativeToTheTopWindow) {
  const TextCase c = GetParam();
  screen::Cells before{};
  WindowPc w;
  ASSERT_EQ(w.Run([c, &before] {
               // A window underneath, to show that the top one is used.
               OpenWindow({1, 1, 25, 80}, 0x17, FrameStyle::kSingle,
                          Shadow::kNone, Growth::kAtOnce);
               OpenWindow(c.window, 0x4F, FrameStyle::kSingle, Shadow::kNone,
                          Growth::kAtOnce);
               before = screen::Snapshot(pc::CurrentMachine());
               switch (c.routine) {
                 case Routine::kAt: PrintAt(c.first, c.second, c.text); break;
                 case Routine::kCentered: PrintCentered(c.first, c.text); break;
                 case Routine::kOnFrame:
                   // The cast lets positions 0 and 7 through, which must print nothing.
                   PrintOnFrame(static_cast<FramePosition>(c.first), c.text);
                   break;
               }
             }).kind,
            Kind::kReturned);
  screen::Cells expected = before;
  if (c.row != 0) screen::Write(expected, c.row, c.col, c.text, 0x4F);
  EXPECT_EQ(screen::Differences(expected, w.Screen()), "") << w.pc.ScreenText();
}

constexpr ScreenRect kVersion{10, 23, 6, 30};
constexpr ScreenRect kPage{5, 10, 20, 62};

// Halves are rounded down separately when centring: 11 characters in kVersion start at 23 + 30 / 2
// - 11 / 2 = 33. On the frame the centre lies one column further left, so a single character goes
// to 37 rather than 38. Left and right texts keep two columns from the window's edge columns: ten
// characters in kPage start at 12 or end at 69, with the borders in columns 10 and 71.
INSTANTIATE_TEST_SUITE_P(
    Positions, WindowTextTest,
    testing::Values(
        TextCase{"At", kPage, Routine::kAt, 3, 2, "xyz", 8, 12},
        TextCase{"Centered", kVersion, Routine::kCentered, 1, 0, "Version 1.2",
                 11, 33},
        TextCase{"CenteredOneCharacter", kVersion, Routine::kCentered, 2, 0,
                 "*", 12, 38},
        TextCase{"CenteredEvenWidth", kPage, Routine::kCentered, 19, 0, kPrompt,
                 24, 29},
        TextCase{"TopLeft", kPage, Routine::kOnFrame, 1, 0, kTen, 5, 12},
        TextCase{"TopCenter", kPage, Routine::kOnFrame, 2, 0, kTen, 5, 35},
        TextCase{"TopRight", kPage, Routine::kOnFrame, 3, 0, kTen, 5, 60},
        TextCase{"BottomLeft", kPage, Routine::kOnFrame, 4, 0, kTen, 24, 12},
        TextCase{"BottomCenter", kPage, Routine::kOnFrame, 5, 0, kPrompt, 24,
                 28},
        TextCase{"BottomRight", kPage, Routine::kOnFrame, 6, 0, kTen, 24, 60},
        TextCase{"FrameCenterOneCharacter", kVersion, Routine::kOnFrame, 2, 0,
                 "*", 10, 37},
        TextCase{"PositionZero", kPage, Routine::kOnFrame, 0, 0, kTen, 0, 0},
        TextCase{"PositionSeven", kPage, Routine::kOnFrame, 7, 0, kTen, 0, 0},
        TextCase{"Empty", kPage, Routine::kOnFrame, 5, 0, "", 0, 0}),
    [](const auto& test) { return test.param.name; });

// The second text is shorter and isn't padded, so the ends of the first stay visible. The 27
// characters of the first start at 1 + 40 - 13 - 1 = 27, the 24 of the second at 28, which leaves
// the P in column 27 and "n." in columns 52 and 53.
TEST(WindowTextOverwriteTest, FrameTextsKeepWhatTheyDoNotCover) {
  WindowPc w;
  ASSERT_EQ(w.Run([] {
               OpenWindow({22, 1, 3, 80}, 79,
                          FrameStyle::kDoubleAcrossSingleDown, Shadow::kNone,
                          Growth::kAtOnce);
               PrintOnFrame(FramePosition::kBottomCenter,
                            "Press <SPACE> to try again.");
               PrintOnFrame(FramePosition::kBottomCenter, kPrompt);
             }).kind,
            Kind::kReturned);
  EXPECT_EQ(screen::Columns(w.pc.machine(), 24, 27, 27),
            "P<Press [SPACE] To Go On>n.");
  // The cells on either side of the longer text must still be the border character in the window's
  // own attribute.
  EXPECT_EQ(w.pc.machine().CellAt(24, 26), screen::Cell(205, 79));
  EXPECT_EQ(w.pc.machine().CellAt(24, 54), screen::Cell(205, 79));
}

}  // namespace
}  // namespace startup
