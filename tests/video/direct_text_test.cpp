/*
 * Draws text straight into a simulated screen and compares the whole display with a prediction.
 * Each case loads a varied pattern, runs one text call to its end in the headless machine and
 * applies the same text to a copy of the pattern, so a stray cell shows up as a difference. A
 * separate test reads the virtual clock around calls with empty text.
 */
#include <gtest/gtest.h>

#include <string_view>

#include "platform/headless/headless_pc.h"
#include "support/disk_message.h"
#include "support/screen_pattern.h"
#include "video/direct_video.h"

namespace startup {
namespace {

using Kind = headless::Outcome::Kind;

using test_support::kDiskMessage;

struct TextCase {
  const char* name;
  bool centred;
  int16_t row, col, rightCol;  // rightCol only when centred
  std::string_view text;
  int16_t attr;
  int expectedRow, expectedCol;  // where the first character lands
};

class DirectTextTest : public testing::TestWithParam<TextCase> {};

TEST_P(DirectTextTest, WritesOnlyTheCellsOfTheText) {
  const TextCase c = GetParam();
  headless::HeadlessPc pc;
  screen::Load(pc.machine(), screen::Pattern());
  pc.Start([c] {
    if (c.centred)
      WriteTextCentered(c.row, c.col, c.rightCol, c.text, c.attr);
    else
      WriteText(c.row, c.col, c.text, c.attr);
  });
  ASSERT_EQ(pc.RunUntilIdle().kind, Kind::kReturned);

  screen::Cells expected = screen::Pattern();
  // Write counts on along the linear index, so "abc" from row 1, column 79 ends in row 2, column
  // 1. The cast keeps the low byte: 0x14F becomes 0x4F.
  screen::Write(expected, c.expectedRow, c.expectedCol, c.text,
                static_cast<std::uint8_t>(c.attr));
  EXPECT_EQ(screen::Differences(expected, screen::Snapshot(pc.machine())), "");
}

// A centred text starts at half the column sum less half its length, both rounded down: the 11
// characters of "Version 1.2" give 76 / 2 - 5 = 33, the 24 of the prompt 40 - 12 = 28.
INSTANTIATE_TEST_SUITE_P(
    Examples, DirectTextTest,
    testing::Values(
        TextCase{"OneCharacter", false, 5, 10, 0, "\x11", 79, 5, 10},
        TextCase{"RunsOnIntoTheNextRow", false, 1, 79, 0, "abc", 7, 1, 79},
        TextCase{"OnlyTheLowByteOfTheAttribute", false, 2, 2, 0, "q", 0x14F, 2,
                 2},
        TextCase{"Version", true, 11, 23, 53, "Version 1.2", 112, 11, 33},
        TextCase{"Prompt", true, 24, 10, 71, "<Press [SPACE] To Go On>", 79, 24,
                 28},
        TextCase{"PastTheLastColumn", true, 23, 1, 81, kDiskMessage, 79, 23,
                 13},
        // 200 + 100 = 300, formed in a byte: 44, so the middle is column 22.
        TextCase{"ColumnSumInOneByte", true, 3, 200, 100, "abcd", 7, 3, 20}),
    [](const auto& test) { return test.param.name; });

TEST(DirectTextEmptyTest, AnEmptyTextDoesNothing) {
  pc::Nanos before = 0, after = 0;
  headless::HeadlessPc pc;
  screen::Load(pc.machine(), screen::Pattern());
  pc.Start([&before, &after] {
    before = pc::CurrentMachine().now();
    WriteText(5, 10, "", 79);
    WriteTextCentered(5, 10, 20, "", 79);
    after = pc::CurrentMachine().now();
  });
  ASSERT_EQ(pc.RunUntilIdle().kind, Kind::kReturned);
  EXPECT_EQ(after, before) << "no retrace waited for";
  EXPECT_EQ(
      screen::Differences(screen::Pattern(), screen::Snapshot(pc.machine())),
      "");
}

}  // namespace
}  // namespace startup
