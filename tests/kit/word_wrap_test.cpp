// Cutting a text into lines at word boundaries.
#include "kit/word_wrap.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// Finds each line's start from its number and cuts the line there, so LineCount, LineStart and
// LineAt must agree on the same width.
std::vector<std::string> Lines(std::string_view text, int16_t width) {
  std::vector<std::string> lines;
  const int16_t count = kit::LineCount(text, width);
  for (int16_t i = 0; i < count; ++i)
    lines.emplace_back(
        kit::LineAt(text, kit::LineStart(text, width, i), width).text);
  return lines;
}

TEST(WordWrapTest, LinesBreakAtWordsLineEndsAndTheWidth) {
  struct Case {
    std::string_view text;
    std::vector<std::string> lines;
  };
  // At width 10 "one two" takes 7, and " three" would make it 13. Blanks at a break are dropped
  // but leading ones stay. An empty text is one empty line, while a final line end adds none.
  const Case cases[] = {
      {"", {""}},
      {"one two three", {"one two", "three"}},
      {"exactly10c next", {"exactly10c", "next"}},
      {"abcdefghijklmno", {"abcdefghij", "klmno"}},
      {"one      two", {"one", "two"}},
      {"a\n\nb", {"a", "", "b"}},
      {"ends with a line end\n", {"ends with", "a line end"}},
      {"  indented", {"  indented"}},
  };
  for (const Case& c : cases) EXPECT_EQ(Lines(c.text, 10), c.lines) << c.text;
}

}  // namespace
