/*
 * Turns a change from one pen to another into a single SGR escape sequence that names just what
 * differs. A negative previous pen means that the terminal's state is unknown, so the sequence
 * then begins with a reset and builds on that. The colour depth picks the encoding: 24-bit values,
 * entries of a table worked out at compile time, or standard colour numbers. Monochrome goes its
 * own way and compares looks, not pens.
 */
#include "platform/terminal/text_attributes.h"

#include <array>

#include "platform/pc/colors.h"
#include "platform/pc/monochrome_look.h"

namespace terminal {
namespace {

using pc::MonochromeLook;

// PC colour 0-7 as the terminal's standard colour number (ANSI order:
// black, red, green, yellow, blue, magenta, cyan, white).
constexpr std::array<int, 8> kAnsiForPc = {0, 4, 2, 6, 1, 5, 3, 7};

// The 256-colour palette past its 16 standard colours: a 6x6x6 cube of
// these levels from entry 16, then 24 greys from 8 in steps of 10.
constexpr std::array<int, 6> kCubeLevels = {0, 95, 135, 175, 215, 255};
constexpr int kCubeStart = 16;
// The cube takes 6 * 6 * 6 = 216 entries, so the greys start at 16 + 216.
constexpr int kGreyStart = 232;

// Needs an entry from 16 to 255, as a lower one would index before the cube's levels. Entry 196 is
// cube position 180: 180 / 36 = 5, 30 % 6 = 0 and 180 % 6 = 0, hence 255, 0, 0.
constexpr pc::Rgb PaletteColor(int entry) {
  if (entry >= kGreyStart) {
    const int level = 8 + 10 * (entry - kGreyStart);
    return {level, level, level};
  }
  const int cube = entry - kCubeStart;
  return {kCubeLevels[static_cast<std::size_t>(cube / 36)],
          kCubeLevels[static_cast<std::size_t>(cube / 6 % 6)],
          kCubeLevels[static_cast<std::size_t>(cube % 6)]};
}

// Left squared, since distances are just compared and the root would not change their order.
constexpr int Distance(pc::Rgb a, pc::Rgb b) {
  return (a.red - b.red) * (a.red - b.red) +
         (a.green - b.green) * (a.green - b.green) +
         (a.blue - b.blue) * (a.blue - b.blue);
}

constexpr std::array<int, 16> kIndexedColors = [] {
  std::array<int, 16> nearest{};
  for (std::size_t color = 0; color < nearest.size(); ++color) {
    int best = kCubeStart;
    // The strict comparison lets the lowest entry win a tie.
    for (int entry = kCubeStart; entry < 256; ++entry)
      if (Distance(PaletteColor(entry), pc::kTextColors[color]) <
          Distance(PaletteColor(best), pc::kTextColors[color]))
        best = entry;
    nearest[color] = best;
  }
  return nearest;
}();

int Foreground(int pen) { return pen & kPenForeground; }
int Background(int pen) { return (pen & kPenBackground) >> 4; }
bool Blinks(int pen) { return (pen & kPenBlink) != 0; }

void AddParameter(std::string& parameters, std::string_view value) {
  if (!parameters.empty()) parameters += ';';
  parameters += value;
}

void AddColor(ColorDepth depth, bool foreground, int color,
              std::string& parameters) {
  if (depth == ColorDepth::kTrueColor) {
    const pc::Rgb rgb = pc::kTextColors[static_cast<std::size_t>(color)];
    AddParameter(parameters, (foreground ? "38;2;" : "48;2;") +
                                 std::to_string(rgb.red) + ';' +
                                 std::to_string(rgb.green) + ';' +
                                 std::to_string(rgb.blue));
    return;
  }
  if (depth == ColorDepth::kIndexed) {
    AddParameter(parameters, (foreground ? "38;5;" : "48;5;") +
                                 std::to_string(IndexedColor(color)));
    return;
  }
  // Colours 8-15 use the bright codes, 60 above the normal ones. Foreground 12 has 12 & 7 = 4,
  // which maps to 1, and gives 30 + 60 + 1 = 91.
  const int ansi = kAnsiForPc[static_cast<std::size_t>(color & 7)];
  const int base = (foreground ? 30 : 40) + (color >= 8 ? 60 : 0);
  AddParameter(parameters, std::to_string(base + ansi));
}

// The Linux console: the colour and, apart, the intensity, each when it
// differs from what `previous` shows.
void AddConsoleForeground(int previous, int color, std::string& parameters) {
  const bool bright = color >= 8;
  // After a reset the intensity is already normal, so 22 is needed just when a bright pen came
  // before. Going from colour 7 to 15 sends 1 alone.
  if (previous < 0 ? bright : bright != (Foreground(previous) >= 8))
    AddParameter(parameters, bright ? "1" : "22");
  if (previous < 0 || (Foreground(previous) & 7) != (color & 7))
    AddParameter(
        parameters,
        std::to_string(30 + kAnsiForPc[static_cast<std::size_t>(color & 7)]));
}

// The look of a PC attribute's pen.
MonochromeLook LookOf(int pen) {
  return pc::MonochromeLookOf(
      static_cast<std::uint8_t>((pen & 0x7F) | (Blinks(pen) ? 0x80 : 0)));
}

void AppendMonochrome(int previous, Pen pen, std::string& out) {
  const MonochromeLook look = LookOf(pen);
  // Different pens can share one look, and then nothing needs sending.
  if (previous >= 0 && LookOf(previous) == look) return;
  // The leading reset clears the old look, so no attribute has to be switched off by itself.
  std::string parameters = "0";
  if (look.bright) AddParameter(parameters, "1");
  if (look.underline) AddParameter(parameters, "4");
  if (look.blink) AddParameter(parameters, "5");
  if (look.reverse) AddParameter(parameters, "7");
  out += "\x1b[" + parameters + 'm';
}

}  // namespace

int IndexedColor(int color) {
  return kIndexedColors[static_cast<std::size_t>(color)];
}

// In monochrome, underline and reverse show even on a blank, so such a blank is not the same as an
// erased cell.
bool BlankErases(ColorDepth depth, Pen pen) {
  if (depth != ColorDepth::kMonochrome) return true;
  const MonochromeLook look = LookOf(pen);
  return !look.underline && !look.reverse;
}

void AppendAttributeChange(ColorDepth depth, int previous, Pen pen,
                           std::string& out) {
  // Equal pens would leave the parameters empty, and a terminal takes an SGR without parameters as
  // a full reset.
  if (previous == pen) return;
  if (depth == ColorDepth::kMonochrome) {
    AppendMonochrome(previous, pen, out);
    return;
  }
  std::string parameters;
  if (previous < 0) AddParameter(parameters, "0");
  if (depth == ColorDepth::kLinuxConsole)
    AddConsoleForeground(previous, Foreground(pen), parameters);
  else if (previous < 0 || Foreground(previous) != Foreground(pen))
    AddColor(depth, true, Foreground(pen), parameters);
  if (previous < 0 || Background(previous) != Background(pen))
    AddColor(depth, false, Background(pen), parameters);
  const bool blink = Blinks(pen);
  if (previous < 0 ? blink : blink != Blinks(previous))
    AddParameter(parameters, blink ? "5" : "25");
  out += "\x1b[" + parameters + 'm';
}

}  // namespace terminal
