#include "platform/terminal/screen_renderer.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <set>
#include <string>
#include <vector>

#include "platform/pc/cp437.h"
#include "platform/terminal/text_attributes.h"
#include "support/screen_cells.h"
#include "support/shown_cells.h"

namespace {

using terminal::ColorDepth;
using terminal::Pen;
using terminal::PenOf;
using terminal::ScreenRenderer;
using Screen = screen::Cells;
using screen::Shown;

// PC colour for the terminal's standard colour numbers 0-7.
constexpr int kPcForAnsi[8] = {0, 4, 2, 6, 1, 5, 3, 7};

// The 256-colour palette's entries nearest to PC colours 0-15: cube
// entries (16 + 36r + 6g + b, levels 0, 95, 135, 175, 215, 255) but for
// the greys 7 and 8, which the grey ramp (232 + i: 8 + 10i) has nearer.
constexpr int kIndexedForPc[16] = {16,  19, 34, 37, 124, 127, 130, 248,
                                   240, 63, 83, 87, 203, 207, 227, 231};

int PcColorForIndexed(int entry) {
  for (int color = 0; color < 16; ++color)
    if (kIndexedForPc[color] == entry) return color;
  return -1;
}

// The PC colour of a 24-bit value: 00/AA per component, 55/FF for the
// bright ones, and brown (colour 6) with its green at 55.
int PcColorForRgb(int red, int green, int blue) {
  // Bit 8 of a colour picks the pair of levels, and bits 4, 2 and 1 switch red, green and blue to
  // the high one. For 170, 85, 0 colour 6 fits: red AA, green the special 55, blue 00. A value
  // that fits no colour gives -1, which fails the test in Sgr.
  for (int color = 0; color < 16; ++color) {
    const int low = color & 8 ? 0x55 : 0x00;
    const int high = color & 8 ? 0xFF : 0xAA;
    const auto level = [&](int bit) { return color & bit ? high : low; };
    const int expectedGreen = color == 6 ? 0x55 : level(2);
    if (red == level(4) && green == expectedGreen && blue == level(1))
      return color;
  }
  return -1;
}

// A terminal of just the controls the renderer may send: cursor position,
// forward, back, up, down, to a column, backspace, carriage return, next
// line, erase in display and in line, erase characters, repeat the
// preceding character, SGR colours (16, 256 and 24-bit) and blink, UTF-8
// text. It keeps what its top left 80x25 cells show (as screen::Shown
// writes it), records every cell written there, and whether anything past
// them was given a colour other than its own (`paintedOutside`); it is
// `columns` x `rows` large. As the Linux console (`console`), it shows the
// bright foregrounds by an intensity of their own, which 1 and 90-97 set,
// 0 and 22 clear and 30-37 keep.
struct TestTerminal {
  bool console = false;
  int columns = platform::kScreenColumns;
  int rows = platform::kScreenRows;
  Screen cells{};
  std::set<int> written;
  bool cleared = false;  // the display erased (ED)
  bool paintedOutside = false;
  int row = 1, col = 1;
  bool wrapPending = false;
  bool afterCharacter = false;  // what REP repeats is just printed
  std::uint8_t lastCharacter = 0;
  int fg = -1, bg = -1, blink = 0, intensity = 0;
  bool ownColors = true;  // the terminal's own, as SGR 0 leaves them

  void Sgr(const std::vector<int>& p) {
    for (std::size_t i = 0; i < p.size(); ++i) {
      const int v = p[i];
      ownColors = ownColors && v == 0;
      if (v == 0)
        fg = 7, bg = 0, blink = 0, intensity = 0, ownColors = true;
      else if (console && (v == 1 || v == 22))
        intensity = v == 1;
      else if (v >= 30 && v <= 37)
        fg = kPcForAnsi[v - 30];
      else if (v >= 90 && v <= 97 && console)
        fg = kPcForAnsi[v - 90], intensity = 1;
      else if (v >= 90 && v <= 97)
        fg = kPcForAnsi[v - 90] | 8;
      else if (v >= 40 && v <= 47)
        bg = kPcForAnsi[v - 40];
      else if (v >= 100 && v <= 107 && !console)
        bg = kPcForAnsi[v - 100] | 8;
      else if (v == 5)
        blink = 1;
      else if (v == 25)
        blink = 0;
      else if ((v == 38 || v == 48) && i + 4 < p.size() && p[i + 1] == 2) {
        const int color = PcColorForRgb(p[i + 2], p[i + 3], p[i + 4]);
        ASSERT_GE(color, 0);
        (v == 38 ? fg : bg) = color;
        i += 4;
      } else if ((v == 38 || v == 48) && i + 2 < p.size() && p[i + 1] == 5) {
        const int color = PcColorForIndexed(p[i + 2]);
        ASSERT_GE(color, 0) << "palette entry " << p[i + 2];
        (v == 38 ? fg : bg) = color;
        i += 2;
      } else {
        ADD_FAILURE() << "unexpected SGR " << v;
      }
    }
  }

  // Erased cells take the colours set (their background shows).
  void Erase(int from, int to) {
    ASSERT_FALSE(wrapPending) << "erase while a wrap is pending";
    if (std::min<int>(to, columns) > platform::kScreenColumns && !ownColors)
      paintedOutside = true;
    for (int c = from; c <= std::min<int>(to, platform::kScreenColumns); ++c)
      Put(c, ' ');
  }

  void Put(int column, std::uint8_t character) {
    const int index = (row - 1) * platform::kScreenColumns + column - 1;
    const int foreground = fg | intensity << 3;
    std::uint16_t shown = screen::OneColor(bg);
    if (!pc::cp437::IsBlank(character)) {
      EXPECT_LT(bg, 8) << "a glyph on a background no PC cell has";
      shown = screen::ShownCell(static_cast<std::uint16_t>(
          (foreground | (bg & 7) << 4 | blink << 7) << 8 | character));
    }
    cells[static_cast<std::size_t>(index)] = shown;
    written.insert(index);
  }

  void Print(std::uint8_t character) {
    ASSERT_FALSE(wrapPending) << "text written while a wrap is pending";
    Put(col, character);
    lastCharacter = character;
    // The cursor does not go past column 80: the 80th character leaves it there with the wrap
    // pending.
    if (col < platform::kScreenColumns)
      ++col;
    else
      wrapPending = true;
  }

  void Control(char final, const std::vector<int>& p) {
    const int count = p.empty() || p[0] == 0 ? 1 : p[0];
    const bool repeat = final == 'b';
    if (repeat) {
      ASSERT_TRUE(afterCharacter) << "REP after no character";
    }
    if (final != 'm' && final != 'b') afterCharacter = false;
    switch (final) {
      case 'H':
        row = p.empty() ? 1 : p[0];
        col = p.size() > 1 ? p[1] : 1;
        wrapPending = false;
        break;
      case 'C':
      case 'D':
        ASSERT_FALSE(wrapPending) << "relative move while a wrap is pending";
        col += final == 'C' ? count : -count;
        ASSERT_TRUE(col >= 1 && col <= platform::kScreenColumns)
            << "moved off the row";
        break;
      case 'A':
      case 'B':
        ASSERT_FALSE(wrapPending) << "relative move while a wrap is pending";
        row += final == 'B' ? count : -count;
        ASSERT_TRUE(row >= 1 && row <= platform::kScreenRows)
            << "moved off the screen";
        break;
      case 'G':
        ASSERT_FALSE(wrapPending) << "column while a wrap is pending";
        col = count;
        break;
      case 'J':
        ASSERT_TRUE(p.size() == 1 && p[0] == 2) << "only the whole display";
        cells.fill(screen::OneColor(bg));
        cleared = true;
        if ((columns > platform::kScreenColumns ||
             rows > platform::kScreenRows) &&
            !ownColors)
          paintedOutside = true;
        break;
      case 'K':
        ASSERT_TRUE(p.empty()) << "only to the end of the line";
        Erase(col, columns);
        break;
      case 'X': Erase(col, col + count - 1); break;
      case 'b':
        for (int k = 0; k < count; ++k) Print(lastCharacter);
        break;
      case 'm': Sgr(p.empty() ? std::vector<int>{0} : p); break;
      default: ADD_FAILURE() << "unexpected control " << final;
    }
  }

  void Run(const std::string& bytes) {
    // Has no step of its own: each branch moves `i` past the bytes it has used.
    for (std::size_t i = 0; i < bytes.size();) {
      if (bytes[i] == '\r') {
        col = 1, wrapPending = false, afterCharacter = false;
        ++i;
        continue;
      }
      if (bytes[i] == '\b') {
        ASSERT_FALSE(wrapPending) << "backspace while a wrap is pending";
        ASSERT_GT(col, 1) << "backspace at the left edge";
        --col, afterCharacter = false;
        ++i;
        continue;
      }
      if (bytes[i] == '\x1b') {
        ASSERT_LT(i + 1, bytes.size()) << "escape at the end of the output";
        if (bytes[i + 1] == 'E') {  // next line
          ASSERT_LT(row, platform::kScreenRows) << "next line would scroll";
          ++row, col = 1, wrapPending = false, afterCharacter = false;
          i += 2;
          continue;
        }
        ASSERT_EQ(bytes[i + 1], '[');
        std::size_t end = i + 2;
        // Parameters run up to the first byte from 0x40 to 0x7E, which names the control.
        while (end < bytes.size() &&
               !(bytes[end] >= 0x40 && bytes[end] <= 0x7E))
          ++end;
        ASSERT_LT(end, bytes.size()) << "unterminated control sequence";
        const std::string body = bytes.substr(i + 2, end - i - 2);
        std::vector<int> p;
        std::size_t at = 0;
        // Splits the parameters at the semicolons: "3;11" gives 3 and 11. After the last semicolon
        // find returns npos and substr takes the rest. Every field has to be a number, since stoi
        // throws on an empty one or a leading question mark.
        while (at <= body.size() && !body.empty()) {
          const std::size_t semi = body.find(';', at);
          p.push_back(std::stoi(body.substr(at, semi - at)));
          if (semi == std::string::npos) break;
          at = semi + 1;
        }
        Control(bytes[end], p);
        i = end + 1;
        continue;
      }
      // One UTF-8 character.
      const auto lead = static_cast<unsigned char>(bytes[i]);
      // The lead byte tells the length, and three bytes are enough for the characters of CP437. E2
      // 96 88 gives 2, then 0x96, then 0x2588, the full block.
      const int length = lead < 0x80 ? 1 : lead < 0xE0 ? 2 : 3;
      char32_t code = length == 1   ? lead
                      : length == 2 ? lead & 0x1F
                                    : lead & 0x0F;
      for (int k = 1; k < length; ++k)
        code = code << 6 | (static_cast<unsigned char>(bytes[i + k]) & 0x3F);
      i += static_cast<std::size_t>(length);
      std::uint8_t character = pc::cp437::FromUnicode(code);
      if (code == U' ') character = ' ';
      Print(character);
      afterCharacter = true;
    }
  }
};

// A screen that a window of `attribute` with `character` covers.
Screen WithWindow(Screen screen, int top, int left, int rows, int cols,
                  std::uint8_t character, std::uint8_t attribute) {
  // Changes its own copy, so a frame can be built on an earlier one that stays as it was. The
  // window has to fit the screen, as nothing is clipped.
  for (int r = top; r < top + rows; ++r)
    for (int c = left; c < left + cols; ++c)
      screen[static_cast<std::size_t>((r - 1) * platform::kScreenColumns + c -
                                      1)] =
          static_cast<std::uint16_t>(attribute << 8 | character);
  return screen;
}

// `text` in `attribute` from `row`, `col` on.
Screen WithText(Screen screen, int row, int col, const std::string& text,
                std::uint8_t attribute) {
  for (std::size_t i = 0; i < text.size(); ++i)
    screen[static_cast<std::size_t>((row - 1) * platform::kScreenColumns + col -
                                    1) +
           i] = static_cast<std::uint16_t>(attribute << 8 |
                                           static_cast<unsigned char>(text[i]));
  return screen;
}

struct RendererCase {
  ColorDepth depth;
  bool repeat;
  int columns = platform::kScreenColumns;  // the terminal's size
  int rows = platform::kScreenRows;
};

class RendererFrames : public testing::TestWithParam<RendererCase> {};

TEST_P(RendererFrames, EachFrameMakesTheTerminalShowItsCells) {
  ScreenRenderer renderer(GetParam().depth);
  renderer.SetRepeatAvailable(GetParam().repeat);
  renderer.Invalidate(GetParam().columns, GetParam().rows);
  TestTerminal terminal;
  terminal.console = GetParam().depth == ColorDepth::kLinuxConsole;
  terminal.columns =
      std::max<int>(GetParam().columns, platform::kScreenColumns);
  terminal.rows = std::max<int>(GetParam().rows, platform::kScreenRows);
  Screen blank;
  blank.fill(0x0720);
  // A window grows out of its centre, then a blinking one with block
  // characters to the right edge, full rows of box characters at the
  // bottom, a framed window with text on the grown one, a few scattered
  // cells, rows blanked to their end, steady blocks in bright and dark
  // colours beside blanks of those colours and the blank glyphs 00h and
  // FFh, and all goes again.
  std::vector<Screen> frames = {blank};
  for (int step = 1; step <= 5; ++step)
    frames.push_back(WithWindow(blank, 13 - step, 40 - 4 * step, 2 * step,
                                8 * step, ' ', 0x1F));
  frames.push_back(WithWindow(frames.back(), 3, 70, 4, 11, 219, 0xCE));
  frames.push_back(WithWindow(frames.back(), 24, 1, 2, 80, 196, 0x60));
  frames.push_back(frames.back());
  Screen framed = WithWindow(frames.back(), 9, 30, 5, 24, 196, 0x4E);
  framed = WithWindow(framed, 10, 30, 3, 24, ' ', 0x4E);
  framed = WithText(framed, 11, 32, "Press   the space bar", 0x4F);
  frames.push_back(framed);
  Screen scattered = framed;
  for (int col : {31, 33, 36, 52})
    scattered = WithText(scattered, 11, col, "x", 0x4F);
  scattered = WithText(scattered, 12, 2, "y", 0x07);
  frames.push_back(scattered);
  // Cells apart in another attribute than the text between them, and
  // blanks that end short of the right edge.
  scattered =
      WithText(WithText(scattered, 11, 33, "x", 0x4E), 11, 35, "x", 0x4E);
  frames.push_back(WithWindow(scattered, 15, 50, 2, 28, ' ', 0x1F));
  frames.push_back(WithWindow(scattered, 8, 20, 6, 61, ' ', 0x1F));
  Screen blocks = WithWindow(frames.back(), 1, 1, 1, 80, ' ', 0x17);
  blocks = WithWindow(blocks, 1, 61, 1, 20, 219, 0x1E);
  blocks = WithWindow(blocks, 2, 70, 3, 11, 219, 0x71);
  blocks = WithWindow(blocks, 3, 75, 1, 6, ' ', 0x10);
  blocks = WithWindow(blocks, 4, 1, 1, 10, 0x00, 0x3F);
  blocks = WithWindow(blocks, 4, 11, 1, 10, 0xFF, 0x3F);
  frames.push_back(blocks);
  frames.push_back(WithWindow(blocks, 25, 1, 1, 80, ' ', 0x17));
  // Most of the screen anew: blue, with pairs of grey blocks all over it.
  Screen title = WithWindow(blank, 1, 1, 25, 80, ' ', 0x17);
  for (int row = 2; row <= 24; ++row)
    for (int col = 1 + row % 3; col < 80; col += 7)
      title = WithWindow(title, row, col, 1, 2, 219, 0x07);
  frames.push_back(title);
  frames.push_back(blank);

  Screen previous = blank;
  std::string out;
  renderer.Render(frames[0], out);
  terminal.Run(out);
  EXPECT_EQ(terminal.cells, Shown(blank));
  if (terminal.columns == GetParam().columns &&
      terminal.rows == GetParam().rows &&
      terminal.columns == platform::kScreenColumns &&
      terminal.rows == platform::kScreenRows) {
    EXPECT_TRUE(terminal.written.empty()) << "an 80x25 terminal needs a clear";
  }
  for (std::size_t f = 1; f < frames.size(); ++f) {
    out.clear();
    terminal.written.clear();
    terminal.cleared = false;
    renderer.Render(frames[f], out);
    terminal.Run(out);
    EXPECT_EQ(terminal.cells, Shown(frames[f])) << "frame " << f;
    // Unchanged cells may be written again on the way, but never in a row
    // that has no change (unless the frame cleared the screen).
    if (terminal.cleared) {
      previous = frames[f];
      continue;
    }
    std::set<int> changedRows;
    for (int i = 0; i < platform::kScreenCells; ++i)
      if (Shown(frames[f])[static_cast<std::size_t>(i)] !=
          Shown(previous)[static_cast<std::size_t>(i)])
        changedRows.insert(i / platform::kScreenColumns);
    for (int index : terminal.written)
      EXPECT_TRUE(changedRows.count(index / platform::kScreenColumns))
          << "frame " << f << " wrote row "
          << index / platform::kScreenColumns + 1;
    previous = frames[f];
  }
  EXPECT_FALSE(terminal.paintedOutside)
      << "colours past the 80x25 of a " << terminal.columns << 'x'
      << terminal.rows << " terminal";
}

INSTANTIATE_TEST_SUITE_P(
    Colors, RendererFrames,
    testing::Values(RendererCase{ColorDepth::kTrueColor, false},
                    RendererCase{ColorDepth::kTrueColor, true},
                    RendererCase{ColorDepth::kIndexed, false},
                    RendererCase{ColorDepth::kIndexed, true},
                    RendererCase{ColorDepth::kSixteen, false},
                    RendererCase{ColorDepth::kSixteen, true},
                    RendererCase{ColorDepth::kLinuxConsole, false},
                    RendererCase{ColorDepth::kLinuxConsole, true}));

// Terminals larger than the screen, or of a size not known (0x0), get
// nothing past it: no erase reaches past column 80, no clear past row 25.
INSTANTIATE_TEST_SUITE_P(
    Larger, RendererFrames,
    testing::Values(RendererCase{ColorDepth::kSixteen, false, 100, 30},
                    RendererCase{ColorDepth::kIndexed, true, 100, 30},
                    RendererCase{ColorDepth::kTrueColor, false, 100, 25},
                    RendererCase{ColorDepth::kLinuxConsole, true, 80, 30},
                    RendererCase{ColorDepth::kSixteen, true, 0, 0}));

struct BytesCase {
  const char* what;
  Screen frame;
  bool repeat;
  std::string expected;
  bool erase = true;  // the terminal fills erased cells with the background
  ColorDepth depth = ColorDepth::kSixteen;
  int columns = platform::kScreenColumns;  // the terminal's width
};

TEST(ScreenRenderer, ErasesAndRepeatsWhereThatTakesFewerBytes) {
  Screen blank;
  blank.fill(0x0720);
  const Screen blueRow = WithWindow(blank, 5, 1, 1, 80, ' ', 0x17);
  const Screen blueThenText =
      WithText(WithWindow(blank, 3, 11, 1, 30, ' ', 0x17), 3, 41, "ab", 0x17);
  const Screen line = WithWindow(blank, 10, 1, 1, 40, 196, 0x07);
  const Screen nextRows =
      WithText(WithText(blank, 7, 3, "ab", 0x07), 8, 2, "c", 0x07);
  const Screen textThenBlanks =
      WithText(WithWindow(blank, 3, 2, 1, 79, ' ', 0x17), 3, 1, "a", 0x1E);
  const Screen textThenBlocks =
      WithText(WithWindow(blank, 4, 2, 1, 2, 219, 0x0C), 4, 1, "x", 0x4F);
  Screen brightBlanks;
  brightBlanks.fill(0x0F20);
  Screen blankGlyphs = blank;
  for (int col = 1; col <= 80; ++col)
    blankGlyphs = WithWindow(blankGlyphs, 6, col, 1, 1,
                             col % 3 == 0   ? 0x00
                             : col % 3 == 1 ? 0xFF
                                            : ' ',
                             0x17);
  const Screen blockRow = WithWindow(blank, 5, 1, 1, 80, 219, 0x0E);
  const Screen blueScreen = WithWindow(blank, 1, 1, 25, 80, ' ', 0x17);
  std::string erasedRows = "\x1b[H\x1b[44m\x1b[80X";
  for (int row = 2; row <= 25; ++row)
    erasedRows +=
        "\x1b"
        "E\x1b[80X";
  const BytesCase cases[] = {
      {"a blank keeps the foreground set", textThenBlanks, false,
       "\x1b[3H\x1b[93;44ma\x1b[K"},
      {"a steady full block is a blank of its colour", textThenBlocks, false,
       "\x1b[4H\x1b[97;41mx\x1b[101m  "},
      {"a full block keeps the background set on the console", textThenBlocks,
       false, "\x1b[4H\x1b[1;41mx\x1b[31m\u2588\u2588", true,
       ColorDepth::kLinuxConsole},
      {"a row of one colour is erased", blockRow, false,
       "\x1b[5H\x1b[103m\x1b[K"},
      {"00h and FFh are blanks", blankGlyphs, false, "\x1b[6H\x1b[44m\x1b[K"},
      {"a screen anew over a clear", blueScreen, false, "\x1b[44m\x1b[2J"},
      {"no clear past the screen", blueScreen, true, erasedRows, true,
       ColorDepth::kSixteen, 100},
      {"256 colours", textThenBlanks, false,
       "\x1b[3H\x1b[38;5;227;48;5;19ma\x1b[K", true, ColorDepth::kIndexed},
      {"a blank's foreground alone is no change", brightBlanks, true, ""},
      {"a row blanked to its end", blueRow, false, "\x1b[5H\x1b[44m\x1b[K"},
      {"a row blanked to column 80 of 100", blueRow, false,
       "\x1b[5H\x1b[44m\x1b[80X", true, ColorDepth::kSixteen, 100},
      {"blanks before text, no REP", blueThenText, false,
       "\x1b[3;11H\x1b[44m\x1b[30X\x1b[30Cab"},
      {"blanks before text, REP", blueThenText, true,
       "\x1b[3;11H\x1b[44m \x1b[29bab"},
      {"a line, REP", line, true, "\x1b[9B\u2500\x1b[39b"},
      {"the next row by next line", nextRows, false,
       "\x1b[7;3Hab\x1b"
       "E\x1b[Cc"},
      {"no erasing without the background, REP", blueRow, true,
       "\x1b[5H\x1b[44m \x1b[79b", false},
      {"no erasing without the background", blueThenText, false,
       "\x1b[3;11H\x1b[44m                              ab", false},
  };
  for (const BytesCase& c : cases) {
    ScreenRenderer renderer(c.depth);
    renderer.SetRepeatAvailable(c.repeat);
    renderer.SetBackgroundColorErase(c.erase);
    renderer.Invalidate(c.columns, platform::kScreenRows);
    std::string out;
    renderer.Reset(out);
    out.clear();
    renderer.Render(c.frame, out);
    EXPECT_EQ(out, c.expected) << c.what;
  }
  // Without REP the line is spelled out.
  ScreenRenderer renderer(ColorDepth::kSixteen);
  std::string out;
  renderer.Render(line, out);
  TestTerminal terminal;
  terminal.Run(out);
  EXPECT_EQ(terminal.cells, Shown(line));
  EXPECT_EQ(out.find('b'), std::string::npos) << "no REP";
}

TEST(ScreenRenderer, InvalidateRedrawsEveryCellThatIsNotBlank) {
  ScreenRenderer renderer(ColorDepth::kSixteen);
  Screen screen;
  screen.fill(0x0720);
  screen = WithWindow(screen, 10, 10, 3, 3, 'x', 0x4E);
  std::string out;
  renderer.Render(screen, out);
  out.clear();
  renderer.Invalidate(platform::kScreenColumns, platform::kScreenRows);
  renderer.Render(screen, out);
  TestTerminal terminal;
  terminal.Run(out);
  EXPECT_EQ(terminal.cells, Shown(screen));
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
      // The Linux console: intensity on and off beside the colour.
      {ColorDepth::kLinuxConsole, -1, 0x17, "\x1b[0;37;44m"},
      {ColorDepth::kLinuxConsole, -1, 0x1F, "\x1b[0;1;37;44m"},
      {ColorDepth::kLinuxConsole, 0x1F, 0x17, "\x1b[22m"},  // grey
      {ColorDepth::kLinuxConsole, 0x17, 0x1C, "\x1b[1;31m"},
      {ColorDepth::kLinuxConsole, 0x1C, 0x14, "\x1b[22m"},  // red
      {ColorDepth::kLinuxConsole, 0x1C, 0x1F, "\x1b[37m"},  // still bright
      {ColorDepth::kLinuxConsole, 0x1F, 0x40, "\x1b[22;30;41m"},
      {ColorDepth::kLinuxConsole, 0x40, 0x48, "\x1b[1m"},  // dark grey
      {ColorDepth::kLinuxConsole, 0x48, 0xC8, "\x1b[5m"},
      {ColorDepth::kMonochrome, -1, 0x07, "\x1b[0m"},
      {ColorDepth::kMonochrome, 0x07, 0x0F, "\x1b[0;1m"},
      {ColorDepth::kMonochrome, 0x07, 0x01, "\x1b[0;4m"},
      {ColorDepth::kMonochrome, 0x07, 0x70, "\x1b[0;7m"},
      {ColorDepth::kMonochrome, 0x07, 0xF0, "\x1b[0;5;7m"},
      {ColorDepth::kMonochrome, 0x07, 0x02, ""},  // the same look
  };
  for (const AttributeCase& c : cases) {
    std::string out;
    terminal::AppendAttributeChange(
        c.depth,
        c.previous < 0 ? -1 : PenOf(static_cast<std::uint8_t>(c.previous)),
        PenOf(c.attribute), out);
    EXPECT_EQ(out, c.expected)
        << "attribute " << int(c.attribute) << " after " << c.previous;
  }
}

// The PC's colours in 256 colours, and the bright backgrounds a cell of
// one colour may be drawn in.
TEST(TextAttributes, GivesEachPcColorItsNearestPaletteEntry) {
  for (int color = 0; color < 16; ++color)
    EXPECT_EQ(terminal::IndexedColor(color), kIndexedForPc[color])
        << "colour " << color;
  struct PenCase {
    ColorDepth depth;
    int previous;
    Pen pen;
    const char* expected;
  };
  const PenCase cases[] = {
      {ColorDepth::kIndexed, -1, PenOf(0x17), "\x1b[0;38;5;248;48;5;19m"},
      {ColorDepth::kIndexed, PenOf(0x17), PenOf(0x78),
       "\x1b[38;5;240;48;5;248m"},
      {ColorDepth::kIndexed, PenOf(0x17), 0xF7, "\x1b[48;5;231m"},
      {ColorDepth::kSixteen, PenOf(0x17), 0xC0, "\x1b[30;101m"},
      {ColorDepth::kTrueColor, PenOf(0x07), 0xE7, "\x1b[48;2;255;255;85m"},
  };
  for (const PenCase& c : cases) {
    std::string out;
    terminal::AppendAttributeChange(c.depth, c.previous, c.pen, out);
    EXPECT_EQ(out, c.expected) << "pen " << c.pen << " after " << c.previous;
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
  // Both searches would also agree if no block were there; the next check rules that out.
  EXPECT_EQ(out.find("\xe2\x96\x88"), out.rfind("\xe2\x96\x88"))
      << "one visible block only";
  EXPECT_NE(out.find("\x1b[0;7m\xe2\x96\x88"), std::string::npos);
}

TEST(ScreenRenderer, MonochromeErasesOnlyPlainBlanks) {
  // Erased cells show no underline and no reverse: those blanks are
  // printed, a plain one in the next row is erased.
  Screen screen;
  screen.fill(0x0720);
  screen = WithWindow(screen, 2, 1, 1, 80, ' ', 0x70);  // reverse
  screen = WithWindow(screen, 3, 1, 1, 80, ' ', 0x01);  // underline
  screen = WithWindow(screen, 4, 1, 1, 80, ' ', 0x0F);  // bright
  ScreenRenderer renderer(ColorDepth::kMonochrome);
  renderer.Invalidate(platform::kScreenColumns, platform::kScreenRows);
  std::string out;
  renderer.Reset(out);
  out.clear();
  renderer.Render(screen, out);
  EXPECT_EQ(out,
            "\x1b"
            "E\x1b[0;7m" +
                std::string(80, ' ') +
                "\x1b"
                "E\x1b[0;4m" +
                std::string(80, ' ') +
                "\x1b"
                "E\x1b[0;1m\x1b[K");
}

}  // namespace
