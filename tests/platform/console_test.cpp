/*
 * Checks how the console places text, moves its cursor and scrolls, by reading the emulated video
 * memory after each call. Rows 1 to 24 scroll while row 25 stays. Filling row 24 to its last
 * column only notes that a scroll is due; the next text or LineEnd carries it out, and moving the
 * cursor drops it.
 */
#include "platform/console.h"

#include <gtest/gtest.h>

#include <string>

#include "platform/headless/headless_pc.h"
#include "support/screen_cells.h"

namespace {

// The console writes into the emulated PC's video memory; its calls need no
// program thread, so the tests drive it directly.
class ConsoleTest : public ::testing::Test {
 protected:
  platform::Console& console() { return pc_.machine().console(); }
  // A cell holds the character in its low byte and the attribute in its high byte.
  char CharAt(int row, int col) const {
    return static_cast<char>(pc_.machine().CellAt(row, col) & 0xFF);
  }
  std::string Row(int row, int from, int count) const {
    return screen::Columns(pc_.machine(), row, from, count);
  }
  void FillRows() {  // row n starts with the letter 'A' + n - 1
    for (int16_t row = 1; row <= 25; ++row) {
      console().MoveCursor(row, 1);
      console().Print(std::string(1, static_cast<char>('A' + row - 1)));
    }
  }

  headless::HeadlessPc pc_;
};

TEST_F(ConsoleTest, PrintAdvancesAndWrapsPastColumn80) {
  console().SetColor(14, 1);
  console().MoveCursor(3, 78);
  console().Print("ab");
  EXPECT_EQ(Row(3, 78, 2), "ab");
  // Background 1 and foreground 14 make 1 * 16 + 14 = 0x1E.
  EXPECT_EQ(pc_.machine().CellAt(3, 78) >> 8, 0x1E);
  EXPECT_EQ(console().row(), 3);
  EXPECT_EQ(console().col(), 80);
  // From column 80 of row 3, one x ends that row and the other 80 fill row 4, so the cursor comes
  // to row 5, column 1.
  console().Print(std::string(81, 'x'));  // longer than a row: no new row first
  EXPECT_EQ(CharAt(3, 80), 'x');
  EXPECT_EQ(CharAt(4, 80), 'x');
  EXPECT_EQ(console().row(), 5);
  EXPECT_EQ(console().col(), 1);
}

TEST_F(ConsoleTest, TextThatDoesNotFitStartsOnTheNextRow) {
  console().MoveCursor(7, 75);
  // Eight characters from column 75 would reach column 82, so the whole text moves down and row 7
  // stays blank.
  console().Print("abcdefgh");
  EXPECT_EQ(Row(7, 75, 6), "      ");
  EXPECT_EQ(Row(8, 1, 8), "abcdefgh");
  EXPECT_EQ(console().col(), 9);
}

TEST_F(ConsoleTest, ScrollMovesRows1To24AndKeepsRow25) {
  FillRows();
  console().SetColor(7, 4);
  console().MoveCursor(24, 1);
  console().LineEnd();
  EXPECT_EQ(CharAt(1, 1), 'B');
  EXPECT_EQ(CharAt(23, 1), 'X');
  EXPECT_EQ(CharAt(24, 1), ' ');
  // The row that the scroll opens takes the current colors: 4 * 16 + 7 = 0x47.
  EXPECT_EQ(pc_.machine().CellAt(24, 1) >> 8, 0x47);
  EXPECT_EQ(CharAt(25, 1), 'Y');
  EXPECT_EQ(console().row(), 24);
  EXPECT_EQ(console().col(), 1);
}

TEST_F(ConsoleTest, FillingRow24DefersTheScrollUntilMoreTextComes) {
  FillRows();
  console().MoveCursor(24, 71);
  // Ten digits from column 71 end exactly at column 80.
  console().Print("0123456789");
  EXPECT_TRUE(console().scrollDeferred());
  EXPECT_EQ(CharAt(1, 1), 'A') << "no scroll yet";
  console().Print("!");
  EXPECT_EQ(CharAt(1, 1), 'B');
  EXPECT_EQ(Row(23, 71, 10), "0123456789");
  EXPECT_EQ(CharAt(24, 1), '!');
  EXPECT_EQ(console().col(), 2);
}

TEST_F(ConsoleTest, MovingTheCursorCancelsADeferredScroll) {
  FillRows();
  console().MoveCursor(24, 80);
  console().Print("z");
  console().MoveCursor(3, 1);
  console().Print("q");
  EXPECT_FALSE(console().scrollDeferred());
  EXPECT_EQ(CharAt(1, 1), 'A');
  EXPECT_EQ(CharAt(24, 80), 'z');
  EXPECT_EQ(CharAt(3, 1), 'q');
}

TEST_F(ConsoleTest, LineEndAfterAFullRow24ScrollsOnce) {
  FillRows();
  console().MoveCursor(24, 80);
  console().Print("z");
  console().LineEnd();
  EXPECT_EQ(CharAt(1, 1), 'B');
  // The scroll that was due and the line end make one scroll together; with two, the z would be in
  // row 22.
  EXPECT_EQ(CharAt(23, 80), 'z');
  EXPECT_EQ(console().row(), 24);
  EXPECT_EQ(console().col(), 1);
}

TEST_F(ConsoleTest, ClearBlanksAll25RowsInTheCurrentColors) {
  FillRows();
  console().SetColor(31, 2);  // blinking white on green
  console().MoveCursor(9, 9);
  console().Clear();
  // The high byte is 0x80 for blinking (31 is 16 + 15), 0x20 for green and 0x0F for white,
  // together 0xAF; the low byte 0x20 is a blank.
  for (int row = 1; row <= 25; ++row)
    for (int col = 1; col <= 80; ++col)
      ASSERT_EQ(pc_.machine().CellAt(row, col), 0xAF20) << row << "," << col;
  EXPECT_EQ(console().row(), 1);
  EXPECT_EQ(console().col(), 1);
}

TEST_F(ConsoleTest, ForegroundAloneKeepsTheBackground) {
  console().SetColor(1, 6);
  console().SetColor(12);
  EXPECT_EQ(console().Attribute(), 0x6C);
}

}  // namespace
