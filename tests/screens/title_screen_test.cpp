/*
 * Lets the emulated PC draw the title and, once the program has ended, reads the screen back as
 * runs of block cells. The second banner line must match a fixed table of runs, while the runs of
 * the first line are sorted into letters by column and judged by rules of construction, so a
 * letter's inner shape is not tied to one exact drawing. Separate tests draw a single block piece
 * and stop the drawing with Esc. Columns of runs and spans are inclusive at both ends.
 */
#include "screens/title_screen.h"

#include <gtest/gtest.h>

#include <map>
#include <set>

#include "flow/color_mode.h"
#include "flow/escape_trap.h"
#include "palette/palette.h"  // LoadPalette
#include "platform/headless/headless_pc.h"
#include "platform/pc/keys.h"
#include "platform/platform.h"
#include "screens/block_runs.h"
#include "support/title_reading.h"

namespace startup {
namespace {

using Kind = headless::Outcome::Kind;

// The second banner line, row by row.
const std::map<int, std::vector<SeenRun>> kDos = {
    {14, {{19, 28}, {33, 44}, {48, 58}}},
    {15, {{19, 22}, {26, 29}, {32, 35}, {42, 45}, {47, 50}}},
    {16, {{19, 22}, {27, 30}, {32, 35}, {42, 45}, {47, 50}}},
    {17, {{19, 22}, {27, 30}, {32, 35}, {42, 45}, {47, 50}}},
    {18, {{19, 22}, {27, 30}, {32, 35}, {42, 45}, {48, 58}}},
    {19, {{19, 22}, {27, 30}, {32, 35}, {42, 45}, {56, 59}}},
    {20, {{19, 22}, {27, 30}, {32, 35}, {42, 45}, {56, 59}}},
    {21, {{19, 22}, {26, 29}, {32, 35}, {42, 45}, {56, 59}}},
    {22, {{19, 28}, {33, 44}, {48, 58}}},
};

struct Span {
  char letter;
  int first, last;
};
const Span kZibek[] = {
    {'Z', 5, 17}, {'I', 19, 31}, {'B', 33, 45}, {'E', 47, 59}, {'K', 60, 73}};

struct LetterRunAt {
  int row;
  SeenRun run;
};

// Inclusive ends mean that one shared column is enough: 19-28 and 26-29 overlap, whereas 19-22 and
// 23-26 merely touch and do not.
bool Overlap(const SeenRun& a, const SeenRun& b) {
  return a.first <= b.last && b.first <= a.last;
}
bool IsPiece(const SeenRun& run) { return run.Width() == 4; }
bool IsBar(const SeenRun& run) {
  return run.Width() >= 10 && run.Width() <= 13;
}

// The construction rules of the block letters, for one letter's runs.
void CheckLetter(const Span& span, const std::vector<LetterRunAt>& runs) {
  SCOPED_TRACE(std::string("letter ") + span.letter);
  // Starting values outside the 80 columns on the one side and below column 1 on the other, so the
  // first run replaces both.
  int first = 99, last = 0;
  std::set<int> rows;
  for (const LetterRunAt& r : runs) {
    first = std::min(first, r.run.first);
    last = std::max(last, r.run.last);
    rows.insert(r.row);
    EXPECT_TRUE(IsPiece(r.run) || IsBar(r.run))
        << "row " << r.row << ": run " << r.run << " is neither a block piece "
        << "nor a horizontal stroke";
  }
  EXPECT_EQ(first, span.first);
  EXPECT_EQ(last, span.last);
  // A letter has to reach from the top row of the banner line to its bottom row.
  EXPECT_TRUE(rows.contains(4) && rows.contains(12));

  for (const LetterRunAt& a : runs)
    for (const LetterRunAt& b : runs) {
      // Only pairs with b directly below a pass, so a pair of touching runs is judged once, with a
      // as the upper one.
      if (b.row != a.row + 1 || !Overlap(a.run, b.run)) continue;
      if (IsPiece(a.run) && IsPiece(b.run)) {
        EXPECT_LE(std::abs(a.run.first - b.run.first), 1)
            << "stroke jumps between rows " << a.row << " and " << b.row;
      }
      // With two pieces or two bars this choice means nothing, and the test below then skips the
      // pair.
      const LetterRunAt& bar = IsBar(a.run) ? a : b;
      const LetterRunAt& piece = IsBar(a.run) ? b : a;
      if (IsBar(bar.run) && IsPiece(piece.run)) {
        // A stroke may stick out past the end of a bar by one column at most: under a bar at 19-28
        // a piece at 26-29 passes, one at 27-30 fails.
        EXPECT_GE(piece.run.first, bar.run.first - 1)
            << "bar on row " << bar.row << " stops short of a stroke";
        EXPECT_LE(piece.run.last, bar.run.last + 1)
            << "bar on row " << bar.row << " stops short of a stroke";
      }
    }

  // All runs of a letter hang together, row to row.
  std::vector<bool> reached(runs.size(), false);
  // A search from the first run through overlapping runs on neighbouring rows. Runs on the same
  // row are never linked directly, only by way of a row above or below.
  std::vector<std::size_t> todo{0};
  reached[0] = true;
  while (!todo.empty()) {
    const LetterRunAt& a = runs[todo.back()];
    todo.pop_back();
    for (std::size_t i = 0; i < runs.size(); ++i)
      if (!reached[i] && std::abs(runs[i].row - a.row) == 1 &&
          Overlap(runs[i].run, a.run)) {
        // Marking a run as it is put on the list keeps it from being listed twice.
        reached[i] = true;
        todo.push_back(i);
      }
  }
  EXPECT_EQ(std::count(reached.begin(), reached.end(), true),
            static_cast<long>(runs.size()))
      << "the letter falls apart";
}

void CheckBlank(const pc::Machine& machine, int row, int firstCol, int lastCol,
                int backdrop) {
  for (int col = firstCol; col <= lastCol; ++col) {
    EXPECT_EQ(machine.CellAt(row, col) & 0xFF, ' ') << row << "," << col;
    // The top four bits are the background. The foreground is left out of the comparison because a
    // space shows none of it.
    EXPECT_EQ((machine.CellAt(row, col) >> 12) & 0x0F, backdrop)
        << row << "," << col;
  }
}

// The colours each palette draws the title in.
struct TitleColors {
  // Becomes the suffix of the test's name, so GoogleTest needs it to be unique and free of spaces
  // and punctuation.
  const char* name;
  ColorMode colorMode;
  Colors frame;
  Colors banner;
  int backdrop;
};

constexpr int kColorBackdrop = 1;
const TitleColors kTitleColors[] = {
    {"Color", ColorMode::kColor, {15, 7, 8}, {12, 4, 0}, kColorBackdrop},
    {"Monochrome", ColorMode::kMonochrome, {15, 7, 7}, {7, 15, 0}, 0},
};

class TitleScreenTest : public ::testing::TestWithParam<TitleColors> {};

TEST_P(TitleScreenTest, MatchesItsDescriptionCellForCell) {
  headless::HeadlessPc pc;
  pc.Start([mode = GetParam().colorMode] {
    LoadPalette(mode);
    DrawTitleScreen();
  });
  ASSERT_EQ(pc.RunUntilIdle().kind, Kind::kReturned);
  const pc::Machine& m = pc.machine();
  const auto& [name, colorMode, frame, banner, backdrop] = GetParam();
  SCOPED_TRACE(pc.ScreenText());

  for (const int row : {1, 25}) CheckBlank(m, row, 1, 80, backdrop);
  for (const int row : {2, 24})
    EXPECT_EQ(RunsOnRow(m, row, 1, 80, frame, backdrop),
              (std::vector<SeenRun>{{1, 80}}))
        << "bar on row " << row;
  for (int row = 3; row <= 23; ++row) {
    EXPECT_EQ(RunsOnRow(m, row, 1, 4, frame, backdrop),
              (std::vector<SeenRun>{{1, 4}}));
    EXPECT_EQ(RunsOnRow(m, row, 77, 80, frame, backdrop),
              (std::vector<SeenRun>{{77, 80}}));
  }
  // The empty rows around the two banner lines, which take up rows 4 to 12 and 14 to 22.
  for (const int row : {3, 13, 23}) CheckBlank(m, row, 5, 76, backdrop);
  for (const auto& [row, runs] : kDos)
    EXPECT_EQ(RunsOnRow(m, row, 5, 76, banner, backdrop), runs)
        << "row " << row;

  std::map<char, std::vector<LetterRunAt>> letters;
  for (int row = 4; row <= 12; ++row)
    for (const SeenRun& run : RunsOnRow(m, row, 5, 76, frame, backdrop)) {
      const Span* home = nullptr;
      // The spans do not overlap, so at most one can hold a run. E ends at 59 and K begins at 60
      // without a gap, and a run crossing that border belongs to neither and fails.
      for (const Span& span : kZibek)
        if (run.first >= span.first && run.last <= span.last) home = &span;
      if (home == nullptr)
        ADD_FAILURE() << "row " << row << ": run " << run
                      << " outside the spans";
      else
        letters[home->letter].push_back({row, run});
    }
  for (const Span& span : kZibek) CheckLetter(span, letters[span.letter]);

  // The cursor and colours left behind are part of the expected result, as output that follows
  // would start from them.
  EXPECT_EQ(m.console().row(), 23);
  EXPECT_EQ(m.console().col(), 1);
  EXPECT_EQ(m.console().foreground(), banner.edge);
  EXPECT_EQ(m.console().background(), backdrop);
}

INSTANTIATE_TEST_SUITE_P(BothPalettes, TitleScreenTest,
                         ::testing::ValuesIn(kTitleColors),
                         [](const auto& test) {
                           return std::string(test.param.name);
                         });

TEST(BlockPieceTest, FourCellsAtTheCursorLeavingTheEdgeColor) {
  headless::HeadlessPc pc;
  pc.Start([] {
    LoadPalette(ColorMode::kColor);
    // Foreground 3 must not show up in the piece, which brings its own colours, while background 2
    // must stay under its four cells.
    platform::SetColor(3, 2);
    platform::MoveCursor(5, 10);
    DrawBlockPiece();
  });
  ASSERT_EQ(pc.RunUntilIdle().kind, Kind::kReturned);
  // High byte colours, low byte character: a right half block in 15, two full blocks in 7 and a
  // left half block in 8, each on background 2.
  EXPECT_EQ(pc.machine().CellAt(5, 10), 0x2FDE);
  EXPECT_EQ(pc.machine().CellAt(5, 11), 0x27DB);
  EXPECT_EQ(pc.machine().CellAt(5, 12), 0x27DB);
  EXPECT_EQ(pc.machine().CellAt(5, 13), 0x28DD);
  EXPECT_EQ(pc.machine().console().col(), 14);
  EXPECT_EQ(pc.machine().console().foreground(), 8);
  EXPECT_EQ(pc.machine().console().background(), 2);
}

// Esc already pending when drawing begins: the drawing stops at its first
// check point, with the screen cleared and nothing of the frame drawn.
TEST(TitleEscapeTest, EscStopsTheDrawingBetweenTwoWrites) {
  headless::HeadlessPc pc;
  pc.Start([] {
    LoadPalette(ColorMode::kColor);
    // The trap has to be in place before the key is pressed and the drawing starts. Exit code 7
    // tells an end through the trap from an ordinary return.
    InstallEscapeTrap([] { platform::Exit(7); });
    pc::CurrentMachine().PressKey(pc::keys::Esc());
    DrawTitleScreen();
  });
  const headless::Outcome outcome = pc.RunUntilIdle();
  EXPECT_EQ(outcome.kind, Kind::kExited);
  EXPECT_EQ(outcome.code, 7);
  // In a finished title row 2 is a bar across the full width, so a blank row shows that the frame
  // was not begun.
  CheckBlank(pc.machine(), 2, 1, 80, kColorBackdrop);
  EXPECT_EQ(pc.machine().BufferedKeys(), 0);
}

}  // namespace
}  // namespace startup
