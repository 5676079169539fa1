// A minimal TrueType reader for pixel-outline fonts: the character map
// (format 4), the glyph outlines and their rasterisation on the font's own
// pixel grid.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace web_font {

class TrueType {
 public:
  static std::optional<TrueType> Parse(std::string_view data);

  // The glyph of `codePoint` as `height` rows of `width` pixels (the
  // leftmost in the highest bit), sampled at pixel centres on a grid where
  // the font's ascent to descent spans `height` pixels; empty when the font
  // has no glyph for it or the glyph cannot be read.
  std::optional<std::vector<std::uint32_t>> Rasterise(char32_t codePoint,
                                                      int width,
                                                      int height) const;

 private:
  struct Point {
    double x, y;
  };
  using Contour = std::vector<Point>;

  std::optional<std::uint16_t> GlyphIndex(char32_t codePoint) const;
  std::optional<std::vector<Contour>> Outline(std::uint16_t glyph) const;
  std::optional<std::string_view> Table(std::string_view tag) const;

  std::string_view data_;
  int ascent_ = 0;
  int descent_ = 0;
  bool longOffsets_ = false;
};

}  // namespace web_font
