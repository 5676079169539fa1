// The glyphs the page draws, rasterised from Debian's fonts-pc: whole
// pixels on the font's own grid, the right way up, with the line-drawing
// characters reaching across the ninth column.
#include "platform/web/tables/true_type.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

namespace {

constexpr char kVgaFace[] = WEB_FONT_DIR "/Px_IBM_VGA9.ttf";

// The glyph as rows of '#' and '.', the leftmost pixel first.
std::vector<std::string> Picture(const std::vector<std::uint32_t>& rows,
                                 int width) {
  std::vector<std::string> picture;
  for (const std::uint32_t row : rows) {
    std::string line;
    for (int bit = width - 1; bit >= 0; --bit)
      line += (row >> bit & 1) ? '#' : '.';
    picture.push_back(line);
  }
  return picture;
}

TEST(WebTrueType, RasterisesTheVgaFaceOnItsPixelGrid) {
  if (!std::filesystem::exists(kVgaFace))
    GTEST_SKIP() << "needs " << kVgaFace << " (fonts-pc)";
  std::ifstream in(kVgaFace, std::ios::binary);
  const std::string data(std::istreambuf_iterator<char>(in), {});
  const auto font = web_font::TrueType::Parse(data);
  ASSERT_TRUE(font.has_value());

  const std::vector<std::string> letterA = {
      ".........", ".........", "...#.....", "..###....",
      ".##.##...", "##...##..", "##...##..", "#######..",
      "##...##..", "##...##..", "##...##..", "##...##..",
      ".........", ".........", ".........", ".........",
  };
  EXPECT_EQ(Picture(font->Rasterise(U'A', 9, 16).value(), 9), letterA);
  const std::vector<std::string> full(16, "#########");
  EXPECT_EQ(Picture(font->Rasterise(U'\u2588', 9, 16).value(), 9), full);
  std::vector<std::string> line(16, ".........");
  line[7] = "#########";  // ─ joins its neighbours through column 9
  EXPECT_EQ(Picture(font->Rasterise(U'\u2500', 9, 16).value(), 9), line);
  const std::vector<std::string> blank(16, ".........");
  EXPECT_EQ(Picture(font->Rasterise(U' ', 9, 16).value(), 9), blank);
  EXPECT_FALSE(font->Rasterise(U'\u4E00', 9, 16).has_value());  // no glyph

  EXPECT_FALSE(web_font::TrueType::Parse("not a font").has_value());
  EXPECT_FALSE(web_font::TrueType::Parse(data.substr(0, 200)).has_value());
}

}  // namespace
