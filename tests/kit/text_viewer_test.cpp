// The text viewer: its text wrapped to the window, scrolled by its keys,
// its position on the frame, ended by the caller's keys.
#include <gtest/gtest.h>

#include "kit/kit.h"
#include "widget_pc.h"

namespace kit_test {
namespace {

using E = keys::Extended;

// Wrapped at 20 columns: five lines in a window of four.
constexpr std::string_view kText =
    "The quick brown fox jumps over the lazy dog and keeps on running far "
    "away.\nEnd";
// The breaks expected from kText. "The quick brown fox" takes 19 columns, so "jumps" has to start
// the next line.
constexpr std::string_view kLines[] = {
    "The quick brown fox", "jumps over the lazy", "dog and keeps on",
    "running far away.", "End"};
// Six rows less the two of the frame leave four lines. Of the 24 columns, the frame takes two and
// a blank on each side two more, which leaves 20 for the text.
constexpr kit::TextView kView{{3, 10, 6, 24}, kText, "Story"};
constexpr kit::Key kEndKeys[] = {kit::KeyOf('q'), kit::key::kEscape};

struct Ran {
  kit::Key ended{};
  WindowPc w;
  Kind Run(std::initializer_list<pc::KeyPress> presses) {
    PressEach(w, presses);
    return w.Run([this] { ended = kit::ViewText(kView, kEndKeys); }).kind;
  }
  std::string Row(int row) const { return TextAt(w, row, 11, 22); }
};

// Builds the row expected for a line: a blank, the line, then blanks up to the 22 columns inside
// the frame. A line may have at most 21 characters, since beyond that the unsigned subtraction
// would wrap round to a huge count.
std::string Shown(std::string_view line) {
  std::string row = " " + std::string(line);
  return row + std::string(22 - row.size(), ' ');
}

TEST(TextViewerTest, ShowsTheTextWrappedWithItsPositionOnTheFrame) {
  Ran ran;
  ASSERT_EQ(ran.Run({}), Kind::kWaitingForKey);
  for (int row = 0; row < 4; ++row)
    EXPECT_EQ(ran.Row(4 + row), Shown(kLines[row]));
  EXPECT_TRUE(AllInAttr(ran.w, 4, 11, 22, 0x4F));
  // The 24 cells are a corner, 14 line characters, the 7 of the position, one more line character
  // and a corner. The position therefore starts at column 25, where the tests below read it.
  EXPECT_EQ(TextAt(ran.w, 8, 10, 24),
            "\xC0\xC4\xC4\xC4\xC4\xC4\xC4\xC4\xC4\xC4\xC4\xC4\xC4\xC4\xC4"
            " 1-4/5 \xC4\xD9");
}

TEST(TextViewerTest, ItsKeysScrollTheText) {
  struct Case {
    std::initializer_list<pc::KeyPress> presses;
    int firstLine;
    std::string_view position;
  };
  // Five lines in four rows leave one step to scroll, so the first line is 0 or 1, and Down, End
  // and Page Down all stop at 1.
  const Case cases[] = {
      {{keys::ForExtended(E::kDown)}, 1, " 2-5/5 "},
      {{keys::ForExtended(E::kEnd)}, 1, " 2-5/5 "},
      {{keys::ForExtended(E::kPageDown)}, 1, " 2-5/5 "},
      {{keys::ForExtended(E::kDown), keys::ForExtended(E::kUp)}, 0, " 1-4/5 "},
      {{keys::ForExtended(E::kEnd), keys::ForExtended(E::kHome)}, 0, " 1-4/5 "},
      {{keys::ForExtended(E::kEnd), keys::ForExtended(E::kPageUp)},
       0,
       " 1-4/5 "},
  };
  for (const Case& c : cases) {
    Ran ran;
    ASSERT_EQ(ran.Run(c.presses), Kind::kWaitingForKey);
    EXPECT_EQ(ran.Row(4), Shown(kLines[c.firstLine]));
    EXPECT_EQ(ran.Row(7), Shown(kLines[c.firstLine + 3]));
    EXPECT_EQ(TextAt(ran.w, 8, 25, 7), c.position);
    EXPECT_TRUE(ran.w.pc.tones().empty());
  }
}

TEST(TextViewerTest, EndsAtTheCallersKeysAndBeepsAtOthers) {
  struct Case {
    std::initializer_list<pc::KeyPress> presses;
    kit::Key ended;
    std::size_t beeps;
  };
  // Letters match in either case, but the key comes back as it was pressed: 'Q' ends the viewer
  // though only 'q' is listed. In the last case Enter and 'x' beep, and so does Up, because the
  // text is already at its top.
  const Case cases[] = {
      {{Letter('q')}, kit::KeyOf('q'), 0},
      {{keys::ForCharacter('Q', 0x02)}, kit::KeyOf('Q'), 0},
      {{keys::Esc()}, kit::key::kEscape, 0},
      {{keys::Enter(), Letter('x'), keys::ForExtended(E::kUp), Letter('q')},
       kit::KeyOf('q'),
       3},
  };
  for (const Case& c : cases) {
    Ran ran;
    ASSERT_EQ(ran.Run(c.presses), Kind::kReturned);
    EXPECT_EQ(ran.ended, c.ended);
    EXPECT_EQ(ran.w.pc.tones().size(), c.beeps);
    EXPECT_EQ(kit::WindowCount(), 0);
    EXPECT_EQ(screen::Differences(screen::Pattern(), ran.w.Screen()), "");
  }
}

TEST(TextViewerTest, AShortTextFillsTheRestWithBlanks) {
  WindowPc w;
  ASSERT_EQ(w.Run([] {
               kit::ViewText({{3, 10, 6, 24}, "Short."}, kEndKeys);
             }).kind,
            Kind::kWaitingForKey);
  EXPECT_EQ(TextAt(w, 4, 11, 22), Shown("Short."));
  EXPECT_EQ(TextAt(w, 5, 11, 22), Shown(""));
  // The position counts lines of text and not rows of the window, so the three blank rows are left
  // out.
  EXPECT_EQ(TextAt(w, 8, 25, 7), " 1-1/1 ");
}

}  // namespace
}  // namespace kit_test
