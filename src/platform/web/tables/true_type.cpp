/*
 * Turns font bytes into a bitmap for one character at a time. Parse checks the needed tables and
 * keeps a view of the bytes, not a copy, so the caller's buffer must outlive the object. Rasterise
 * then maps the code point to a glyph index, decodes that glyph's outline and tests pixel centres
 * against it. Numbers are read as big-endian; a read past the end gives an empty optional from
 * Unsigned but zero from U16, I16 and U32.
 */
#include "platform/web/tables/true_type.h"

#include <cmath>

namespace web_font {
namespace {

std::optional<std::uint32_t> Unsigned(std::string_view data, std::size_t at,
                                      int bytes) {
  if (at + static_cast<std::size_t>(bytes) > data.size()) return std::nullopt;
  std::uint32_t value = 0;
  for (int i = 0; i < bytes; ++i)
    value = value << 8 | static_cast<std::uint8_t>(data[at + i]);
  return value;
}
// A zero may be stored data or a failed read, so callers that must tell the two apart check the
// size first or call Unsigned.
std::uint16_t U16(std::string_view data, std::size_t at) {
  return static_cast<std::uint16_t>(Unsigned(data, at, 2).value_or(0));
}
std::int16_t I16(std::string_view data, std::size_t at) {
  return static_cast<std::int16_t>(U16(data, at));
}
std::uint32_t U32(std::string_view data, std::size_t at) {
  return Unsigned(data, at, 4).value_or(0);
}

// Glyph point flags.
constexpr std::uint8_t kXShort = 0x02;
constexpr std::uint8_t kYShort = 0x04;
constexpr std::uint8_t kRepeat = 0x08;
// With the short bit set, this bit is the sign of a one-byte delta; with it clear, the bit means
// the coordinate is unchanged and no bytes are stored.
constexpr std::uint8_t kXSameOrPositive = 0x10;
constexpr std::uint8_t kYSameOrPositive = 0x20;

// One coordinate array of a simple glyph, decoded from its flags.
std::optional<std::vector<int>> Coordinates(
    std::string_view glyph, std::size_t& at,
    const std::vector<std::uint8_t>& flags, std::uint8_t shortBit,
    std::uint8_t sameBit) {
  std::vector<int> values;
  // Stored values are deltas from the previous point, starting at zero; the sum runs on across
  // contours.
  int value = 0;
  for (const std::uint8_t flag : flags) {
    if (flag & shortBit) {
      const auto delta = Unsigned(glyph, at, 1);
      if (!delta) return std::nullopt;
      value += (flag & sameBit) ? static_cast<int>(*delta)
                                : -static_cast<int>(*delta);
      at += 1;
    } else if (!(flag & sameBit)) {
      // I16 would turn a truncated delta into zero, so the size is tested here.
      if (at + 2 > glyph.size()) return std::nullopt;
      value += I16(glyph, at);
      at += 2;
    }
    values.push_back(value);
  }
  return values;
}

// Non-zero winding of the closed polygons around (x, y).
bool Inside(double x, double y, const std::vector<std::vector<double>>& xs,
            const std::vector<std::vector<double>>& ys) {
  int winding = 0;
  for (std::size_t c = 0; c < xs.size(); ++c) {
    const std::size_t n = xs[c].size();
    for (std::size_t i = 0; i < n; ++i) {
      const double x0 = xs[c][i], y0 = ys[c][i];
      const double x1 = xs[c][(i + 1) % n], y1 = ys[c][(i + 1) % n];
      // The half-open test counts a vertex lying exactly at y once for the two edges that share
      // it. It also skips horizontal edges, which keeps the division below from having a zero
      // divisor.
      if ((y0 <= y) == (y1 <= y)) continue;
      const double crossing = x0 + (y - y0) * (x1 - x0) / (y1 - y0);
      // Counts crossings to the right of the point, upward as +1 and downward as -1. An inner
      // contour wound the opposite way brings the sum back to 0, which makes a hole.
      if (crossing > x) winding += y1 > y0 ? 1 : -1;
    }
  }
  return winding != 0;
}

}  // namespace

std::optional<TrueType> TrueType::Parse(std::string_view data) {
  TrueType font;
  font.data_ = data;
  const auto head = font.Table("head");
  const auto hhea = font.Table("hhea");
  // The minimum sizes cover the fields read below. Finding cmap, loca and glyf here is what lets
  // later methods dereference Table's result unchecked.
  if (!head || !hhea || !font.Table("cmap") || !font.Table("loca") ||
      !font.Table("glyf") || head->size() < 54 || hhea->size() < 8)
    return std::nullopt;
  font.longOffsets_ = I16(*head, 50) != 0;
  font.ascent_ = I16(*hhea, 4);
  font.descent_ = I16(*hhea, 6);
  if (font.ascent_ <= font.descent_) return std::nullopt;
  return font;
}

std::optional<std::string_view> TrueType::Table(std::string_view tag) const {
  const std::uint16_t tables = U16(data_, 4);
  for (std::size_t i = 0; i < tables; ++i) {
    const std::size_t record = 12 + 16 * i;
    if (record + 16 > data_.size()) return std::nullopt;
    if (data_.substr(record, 4) != tag) continue;
    const std::uint32_t offset = U32(data_, record + 8);
    const std::uint32_t length = U32(data_, record + 12);
    // Subtracting instead of adding offset and length avoids wrap-around where size_t has 32 bits.
    if (offset > data_.size() || length > data_.size() - offset)
      return std::nullopt;
    return data_.substr(offset, length);
  }
  return std::nullopt;
}

std::optional<std::uint16_t> TrueType::GlyphIndex(char32_t codePoint) const {
  const std::string_view cmap = *Table("cmap");
  const std::uint16_t subtables = U16(cmap, 2);
  for (std::size_t i = 0; i < subtables; ++i) {
    const std::uint32_t offset = U32(cmap, 4 + 8 * i + 4);
    if (offset >= cmap.size() || U16(cmap, offset) != 4) continue;
    const std::string_view map = cmap.substr(offset);
    const std::size_t segments = U16(map, 6) / 2;
    // Four parallel arrays follow the 14-byte header, with two padding bytes after the first.
    // Three segments give ends 14, starts 22, deltas 28 and ranges 34.
    const std::size_t ends = 14, starts = ends + 2 * segments + 2;
    const std::size_t deltas = starts + 2 * segments;
    const std::size_t ranges = deltas + 2 * segments;
    for (std::size_t s = 0; s < segments; ++s) {
      const std::uint16_t end = U16(map, ends + 2 * s);
      const std::uint16_t start = U16(map, starts + 2 * s);
      if (codePoint < start || codePoint > end) continue;
      const std::uint16_t delta = U16(map, deltas + 2 * s);
      const std::uint16_t range = U16(map, ranges + 2 * s);
      std::uint16_t glyph;
      if (range == 0) {
        // The sum wraps at 65536, so a delta can act as negative: code 65 with delta 65476 gives
        // glyph 5.
        glyph = static_cast<std::uint16_t>(codePoint + delta);
      } else {
        // A non-zero range is a byte distance from its own entry in the ranges array, hence the 2
        // * s term.
        const std::size_t at = ranges + 2 * s + range + 2 * (codePoint - start);
        glyph = U16(map, at);
        if (glyph != 0) glyph = static_cast<std::uint16_t>(glyph + delta);
      }
      // Glyph 0 stands for a missing character; it ends the search without trying later subtables.
      if (glyph == 0) return std::nullopt;
      return glyph;
    }
  }
  return std::nullopt;
}

std::optional<std::vector<TrueType::Contour>> TrueType::Outline(
    std::uint16_t glyph) const {
  const std::string_view loca = *Table("loca");
  const std::string_view glyf = *Table("glyf");
  // Short offsets are stored halved, so an entry of 50 means byte 100. The next entry marks the
  // glyph's end.
  const std::size_t start =
      longOffsets_ ? U32(loca, 4u * glyph) : 2u * U16(loca, 2u * glyph);
  const std::size_t end =
      longOffsets_ ? U32(loca, 4u * glyph + 4) : 2u * U16(loca, 2u * glyph + 2);
  if (start == end) return std::vector<Contour>{};  // a blank glyph
  if (start > end || end > glyf.size()) return std::nullopt;
  const std::string_view outline = glyf.substr(start, end - start);
  const std::int16_t contours = I16(outline, 0);
  if (contours < 0) return std::nullopt;  // composite glyphs are not drawn
  std::vector<std::uint16_t> lastPoints;
  for (int c = 0; c < contours; ++c)
    lastPoints.push_back(U16(outline, 10 + 2 * static_cast<std::size_t>(c)));
  // Contours are given by their last point index: 3 and 7 mean 8 points, split into 0-3 and 4-7.
  const std::size_t points = lastPoints.empty() ? 0 : lastPoints.back() + 1u;
  std::size_t at = 10 + 2 * static_cast<std::size_t>(contours);
  at += 2 + U16(outline, at);  // the instructions are not needed
  std::vector<std::uint8_t> flags;
  while (flags.size() < points) {
    const auto flag = Unsigned(outline, at++, 1);
    if (!flag) return std::nullopt;
    flags.push_back(static_cast<std::uint8_t>(*flag));
    if (*flag & kRepeat) {
      const auto repeats = Unsigned(outline, at++, 1);
      if (!repeats) return std::nullopt;
      // The repeat count is in addition to the flag already pushed.
      flags.insert(flags.end(), *repeats, static_cast<std::uint8_t>(*flag));
    }
  }
  // Cuts a repeat run that overshoots, so that the coordinate arrays have exactly one entry per
  // point.
  flags.resize(points);
  const auto xs = Coordinates(outline, at, flags, kXShort, kXSameOrPositive);
  if (!xs) return std::nullopt;
  // The y array begins where the x array ended, so this call must come second and share `at`.
  const auto ys = Coordinates(outline, at, flags, kYShort, kYSameOrPositive);
  if (!ys) return std::nullopt;
  std::vector<Contour> result;
  std::size_t first = 0;
  for (const std::uint16_t last : lastPoints) {
    Contour contour;
    for (std::size_t p = first; p <= last && p < points; ++p)
      contour.push_back(
          {static_cast<double>((*xs)[p]), static_cast<double>((*ys)[p])});
    result.push_back(contour);
    first = last + 1u;
  }
  return result;
}

std::optional<std::vector<std::uint32_t>> TrueType::Rasterise(
    char32_t codePoint, int width, int height) const {
  const std::optional<std::uint16_t> glyph = GlyphIndex(codePoint);
  if (!glyph) return std::nullopt;
  const std::optional<std::vector<Contour>> outline = Outline(*glyph);
  if (!outline) return std::nullopt;
  std::vector<std::vector<double>> xs, ys;
  for (const Contour& contour : *outline) {
    xs.emplace_back();
    ys.emplace_back();
    for (const Point& point : contour) {
      xs.back().push_back(point.x);
      ys.back().push_back(point.y);
    }
  }
  // Font units per pixel, used for both axes. Ascent 1792, descent -256 and height 16 give 128, so
  // the top row is sampled at y = 1728.
  const double pixel = static_cast<double>(ascent_ - descent_) / height;
  std::vector<std::uint32_t> rows;
  for (int row = 0; row < height; ++row) {
    std::uint32_t bits = 0;
    const double y = ascent_ - (row + 0.5) * pixel;
    for (int col = 0; col < width; ++col) {
      const double x = (col + 0.5) * pixel;
      // A row holds 32 bits; with a greater width the leftmost pixels are shifted out.
      bits = bits << 1 | (Inside(x, y, xs, ys) ? 1u : 0u);
    }
    rows.push_back(bits);
  }
  return rows;
}

}  // namespace web_font
