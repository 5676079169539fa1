#include "platform/terminal/screen_renderer.h"

#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

#include "platform/pc/cp437.h"
#include "platform/terminal/text_attributes.h"
#include "support/screen_cells.h"

namespace {

using terminal::ColorDepth;
using terminal::ScreenRenderer;
using Screen = screen::Cells;

// PC colour for the terminal's standard colour numbers 0-7.
constexpr int kPcForAnsi[8] = {0, 4, 2, 6, 1, 5, 3, 7};

// The PC colour of a 24-bit value: 00/AA per component, 55/FF for the
// bright ones, and brown (colour 6) with its green at 55.
int PcColorForRgb(int red, int green, int blue) {
  for (int colour = 0; colour < 16; ++colour) {
    const int low = colour & 8 ? 0x55 : 0x00;
    const int high = colour & 8 ? 0xFF : 0xAA;
    const auto level = [&](int bit) { return colour & bit ? high : low; };
    const int expectedGreen = colour == 6 ? 0x55 : level(2);
    if (red == level(4) && green == expectedGreen && blue == level(1))
      return colour;
  }
  return -1;
}

// A terminal of just the controls the renderer may send: cursor position,
// cursor forward, erase display, SGR colours and blink, UTF-8 text. It
// records every cell written.
struct TestTerminal {
  Screen cells{};
  std::set<int> written;
  int row = 1, col = 1;
  int fg = -1, bg = -1, blink = 0;

  int Attribute() const { return fg | bg << 4 | blink << 7; }

  void Sgr(const std::vector<int>& p) {
    for (std::size_t i = 0; i < p.size(); ++i) {
      const int v = p[i];
      if (v == 0)
        fg = 7, bg = 0, blink = 0;
      else if (v >= 30 && v <= 37)
        fg = kPcForAnsi[v - 30];
      else if (v >= 90 && v <= 97)
        fg = kPcForAnsi[v - 90] | 8;
      else if (v >= 40 && v <= 47)
        bg = kPcForAnsi[v - 40];
      else if (v == 5)
        blink = 1;
      else if (v == 25)
        blink = 0;
      else if ((v == 38 || v == 48) && i + 4 < p.size() && p[i + 1] == 2) {
        const int colour = PcColorForRgb(p[i + 2], p[i + 3], p[i + 4]);
        ASSERT_GE(colour, 0);
        (v == 38 ? fg : bg) = colour;
        i += 4;
      } else {
        ADD_FAILURE() << "unexpected SGR " << v;
      }
    }
  }

  void Run(const std::string& bytes) {
    for (std::size_t i = 0; i < bytes.size();) {
      if (bytes[i] == '\x1b') {
        ASSERT_LT(i + 1, bytes.size()) << "escape at the end of the output";
        ASSERT_EQ(bytes[i + 1], '[');
        std::size_t end = i + 2;
        while (end < bytes.size() &&
               !(bytes[end] >= 0x40 && bytes[end] <= 0x7E))
          ++end;
        ASSERT_LT(end, bytes.size()) << "unterminated control sequence";
        const std::string body = bytes.substr(i + 2, end - i - 2);
        std::vector<int> p;
        std::size_t at = 0;
        while (at <= body.size() && !body.empty()) {
          const std::size_t semi = body.find(';', at);
          p.push_back(std::stoi(body.substr(at, semi - at)));
          if (semi == std::string::npos) break;
          at = semi + 1;
        }
        switch (bytes[end]) {
          case 'H':
            row = p.empty() ? 1 : p[0];
            col = p.size() > 1 ? p[1] : 1;
            break;
          case 'C': col += p.empty() ? 1 : p[0]; break;
          case 'J':
            cells.fill(static_cast<std::uint16_t>(Attribute() << 8 | ' '));
            break;
          case 'm': Sgr(p.empty() ? std::vector<int>{0} : p); break;
          default: ADD_FAILURE() << "unexpected control " << bytes[end];
        }
        i = end + 1;
        continue;
      }
      // One UTF-8 character.
      const auto lead = static_cast<unsigned char>(bytes[i]);
      const int length = lead < 0x80 ? 1 : lead < 0xE0 ? 2 : 3;
      char32_t code = length == 1   ? lead
                      : length == 2 ? lead & 0x1F
                                    : lead & 0x0F;
      for (int k = 1; k < length; ++k)
        code = code << 6 | (static_cast<unsigned char>(bytes[i + k]) & 0x3F);
      i += static_cast<std::size_t>(length);
      ASSERT_GE(row, 1) << "text written while a wrap is pending";
      ASSERT_LE(col, pc::kColumns) << "text past column 80";
      std::uint8_t character = pc::cp437::FromUnicode(code);
      if (code == U' ') character = ' ';
      const int index = (row - 1) * pc::kColumns + col - 1;
      cells[static_cast<std::size_t>(index)] =
          static_cast<std::uint16_t>(Attribute() << 8 | character);
      written.insert(index);
      if (col < pc::kColumns)
        ++col;
      else
        row = col = 0;  // wrap pending
    }
  }
};

// A screen that a window of `attribute` with `character` covers.
Screen WithWindow(Screen screen, int top, int left, int rows, int cols,
                  std::uint8_t character, std::uint8_t attribute) {
  for (int r = top; r < top + rows; ++r)
    for (int c = left; c < left + cols; ++c)
      screen[static_cast<std::size_t>((r - 1) * pc::kColumns + c - 1)] =
          static_cast<std::uint16_t>(attribute << 8 | character);
  return screen;
}

class RendererDepths : public testing::TestWithParam<ColorDepth> {};

TEST_P(RendererDepths, EachFrameWritesExactlyTheChangedCells) {
  ScreenRenderer renderer(GetParam());
  TestTerminal terminal;
  Screen blank;
  blank.fill(0x0720);
  // A window grows out of its centre, then a blinking one with
  // block and box characters, then both go again.
  std::vector<Screen> frames = {blank};
  for (int step = 1; step <= 5; ++step)
    frames.push_back(WithWindow(blank, 13 - step, 40 - 4 * step, 2 * step,
                                8 * step, ' ', 0x1F));
  frames.push_back(WithWindow(frames.back(), 3, 70, 4, 11, 219, 0xCE));
  frames.push_back(WithWindow(frames.back(), 24, 1, 2, 80, 196, 0x60));
  frames.push_back(frames.back());
  frames.push_back(blank);

  Screen previous = blank;
  std::string out;
  renderer.Render(frames[0], out);
  terminal.Run(out);
  EXPECT_TRUE(terminal.written.empty()) << "a blank screen needs a clear only";
  for (std::size_t f = 1; f < frames.size(); ++f) {
    out.clear();
    terminal.written.clear();
    renderer.Render(frames[f], out);
    terminal.Run(out);
    std::set<int> changed;
    for (int i = 0; i < pc::kCells; ++i)
      if (frames[f][static_cast<std::size_t>(i)] !=
          previous[static_cast<std::size_t>(i)])
        changed.insert(i);
    EXPECT_EQ(terminal.written, changed) << "frame " << f;
    EXPECT_EQ(terminal.cells, frames[f]) << "frame " << f;
    previous = frames[f];
  }
}

INSTANTIATE_TEST_SUITE_P(Colors, RendererDepths,
                         testing::Values(ColorDepth::kTrueColor,
                                         ColorDepth::kSixteen));

TEST(ScreenRenderer, InvalidateRedrawsEveryCellThatIsNotBlank) {
  ScreenRenderer renderer(ColorDepth::kSixteen);
  Screen screen;
  screen.fill(0x0720);
  screen = WithWindow(screen, 10, 10, 3, 3, 'x', 0x4E);
  std::string out;
  renderer.Render(screen, out);
  out.clear();
  renderer.Invalidate();
  renderer.Render(screen, out);
  TestTerminal terminal;
  terminal.Run(out);
  EXPECT_EQ(terminal.cells, screen);
  EXPECT_EQ(terminal.written.size(), 9u);
}

struct AttributeCase {
  ColorDepth depth;
  int previous;
  std::uint8_t attribute;
  const char* expected;
};

TEST(TextAttributes, SendOnlyWhatChangesInPcColorOrder) {
  const AttributeCase cases[] = {
      {ColorDepth::kSixteen, -1, 0x17, "\x1b[0;37;44m"},  // blue background
      {ColorDepth::kSixteen, 0x17, 0x14, "\x1b[31m"},     // red
      {ColorDepth::kSixteen, 0x14, 0x16, "\x1b[33m"},     // brown
      {ColorDepth::kSixteen, 0x16, 0x1E, "\x1b[93m"},     // yellow
      {ColorDepth::kSixteen, 0x1E, 0x9E, "\x1b[5m"},      // blink
      {ColorDepth::kSixteen, 0x9E, 0x3E, "\x1b[46;25m"},  // cyan, steady
      {ColorDepth::kSixteen, 0x3E, 0x3E, ""},
      {ColorDepth::kTrueColor, 0x07, 0x06, "\x1b[38;2;170;85;0m"},
      {ColorDepth::kMonochrome, -1, 0x07, "\x1b[0m"},
      {ColorDepth::kMonochrome, 0x07, 0x0F, "\x1b[0;1m"},
      {ColorDepth::kMonochrome, 0x07, 0x01, "\x1b[0;4m"},
      {ColorDepth::kMonochrome, 0x07, 0x70, "\x1b[0;7m"},
      {ColorDepth::kMonochrome, 0x07, 0xF0, "\x1b[0;5;7m"},
      {ColorDepth::kMonochrome, 0x07, 0x02, ""},  // the same look
  };
  for (const AttributeCase& c : cases) {
    std::string out;
    terminal::AppendAttributeChange(c.depth, c.previous, c.attribute, out);
    EXPECT_EQ(out, c.expected)
        << "attribute " << int(c.attribute) << " after " << c.previous;
  }
}

TEST(ScreenRenderer, MonochromeShowsInvisibleCellsBlank) {
  ScreenRenderer renderer(ColorDepth::kMonochrome);
  Screen screen;
  screen.fill(0x0720);
  screen[0] = 0x00DB;  // black on black
  screen[1] = 0x70DB;  // reverse
  std::string out;
  renderer.Render(screen, out);
  EXPECT_EQ(out.find("\xe2\x96\x88"), out.rfind("\xe2\x96\x88"))
      << "one visible block only";
  EXPECT_NE(out.find("\x1b[0;7m\xe2\x96\x88"), std::string::npos);
}

}  // namespace
