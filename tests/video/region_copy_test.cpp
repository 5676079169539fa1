/*
 * Copies rectangles between the screen and a buffer of words, checking the order of the words and
 * that nothing beyond the rectangle changes. The fixture loads the pattern into a machine with the
 * adapter under test and fills the buffer with a marker. Run then executes a body in that machine
 * to its end, after which the test compares the whole screen.
 */
#include <gtest/gtest.h>

#include <array>

#include "platform/headless/headless_pc.h"
#include "support/screen_pattern.h"
#include "video/direct_video.h"

namespace startup {
namespace {

using Kind = headless::Outcome::Kind;

// Marks words that no copy has reached. No pattern cell can equal it: their low bytes are letters,
// 0x41 to 0x5A, never 0xEF.
constexpr std::uint16_t kUntouched = 0xBEEF;

class RegionCopyTest : public testing::TestWithParam<pc::Adapter> {
 protected:
  RegionCopyTest() : pc_({.adapter = GetParam()}) {
    screen::Load(pc_.machine(), screen::Pattern());
    buffer_.fill(kUntouched);
  }

  // A failed ASSERT leaves only Run, so the calling test still goes on to its own comparisons.
  void Run(std::function<void()> body) {
    pc_.Start(std::move(body));
    ASSERT_EQ(pc_.RunUntilIdle().kind, Kind::kReturned);
  }

  headless::HeadlessPc pc_;
  std::array<std::uint16_t, 8> buffer_{};
};

TEST_P(RegionCopyTest, SaveCopiesRowByRowIntoConsecutiveWords) {
  // Three rows of two columns make six words, so the last two of the eight must keep the marker.
  Run([this] { SaveRegion({10, 21, 3, 2}, buffer_.data()); });
  const std::array<std::uint16_t, 8> expected{screen::PatternCell(10, 21),
                                              screen::PatternCell(10, 22),
                                              screen::PatternCell(11, 21),
                                              screen::PatternCell(11, 22),
                                              screen::PatternCell(12, 21),
                                              screen::PatternCell(12, 22),
                                              kUntouched,
                                              kUntouched};
  EXPECT_EQ(buffer_, expected);
  EXPECT_EQ(
      screen::Differences(screen::Pattern(), screen::Snapshot(pc_.machine())),
      "");
}

TEST_P(RegionCopyTest, RestoreWritesTheWordsBackInTheSameOrder) {
  // All eight words get a letter, 'a' to 'h', but the rectangle takes six: a 'g' or 'h' on the
  // screen means that too much was read.
  for (std::size_t i = 0; i < buffer_.size(); ++i)
    buffer_[i] = screen::Cell(static_cast<std::uint8_t>('a' + i), 0x1E);
  Run([this] { RestoreRegion({10, 21, 3, 2}, buffer_.data()); });
  screen::Cells expected = screen::Pattern();
  screen::Write(expected, 10, 21, "ab", 0x1E);
  screen::Write(expected, 11, 21, "cd", 0x1E);
  screen::Write(expected, 12, 21, "ef", 0x1E);
  EXPECT_EQ(screen::Differences(expected, screen::Snapshot(pc_.machine())), "");
}

TEST_P(RegionCopyTest, SaveThenRestoreElsewhereMovesTheCells) {
  Run([this] {
    SaveRegion({1, 1, 1, 1}, buffer_.data());
    RestoreRegion({25, 80, 1, 1}, buffer_.data());
  });
  EXPECT_EQ(buffer_[1], kUntouched) << "a 1 by 1 rectangle is one word";
  screen::Cells expected = screen::Pattern();
  // The first and the last cell of the screen, where an index off by one would leave the display.
  expected[screen::Index(25, 80)] = screen::PatternCell(1, 1);
  EXPECT_EQ(screen::Differences(expected, screen::Snapshot(pc_.machine())), "");
}

// Mode 7 keeps its cells at B000h and its status port at 3BAh: with the
// colour addresses nothing would be read and the retrace wait never end.
INSTANTIATE_TEST_SUITE_P(BothAdapters, RegionCopyTest,
                         testing::Values(pc::Adapter::kColor,
                                         pc::Adapter::kMonochrome));

}  // namespace
}  // namespace startup
