/*
 * Turns the step from one PC attribute to the next into a single SGR sequence. Monochrome depth
 * compares looks and rebuilds the whole state after a reset, while the colour depths compare
 * foreground, background and blink apart and collect parameters only for what differs. Nothing is
 * remembered between calls, so `previous` must be what the terminal really shows, or a needed
 * change is left out.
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

// Attribute 0x1E splits into foreground 14 and background 1.
int Foreground(int attribute) { return attribute & pc::kForegroundBits; }
int Background(int attribute) { return (attribute & pc::kBackgroundBits) >> 4; }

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
  // The low three bits pick the hue and bit 3 the bright range: foreground 12 gives 90 + 1 = 91,
  // background 1 gives 40 + 4 = 44.
  const int ansi = kAnsiForPc[static_cast<std::size_t>(color & 7)];
  const int base = foreground ? (color >= 8 ? 90 : 30) : 40;
  AddParameter(parameters, std::to_string(base + ansi));
}

// The Linux console: the colour and, apart, the intensity, each when it
// differs from what `previous` shows.
void AddConsoleForeground(int previous, int color, std::string& parameters) {
  const bool bright = color >= 8;
  // With `previous` unknown, the caller has already put a reset in front, so normal intensity
  // holds and only bright needs saying. From 7 to 15 just "1" goes out, as the hue is the same.
  if (previous < 0 ? bright : bright != (Foreground(previous) >= 8))
    AddParameter(parameters, bright ? "1" : "22");
  if (previous < 0 || (Foreground(previous) & 7) != (color & 7))
    AddParameter(
        parameters,
        std::to_string(30 + kAnsiForPc[static_cast<std::size_t>(color & 7)]));
}

MonochromeLook LookOf(int attribute) {
  return pc::MonochromeLookOf(static_cast<std::uint8_t>(attribute));
}

void AppendMonochrome(int previous, std::uint8_t attribute, std::string& out) {
  const MonochromeLook look = LookOf(attribute);
  // Different attributes can share a look, and then nothing is sent.
  if (previous >= 0 && LookOf(previous) == look) return;
  // The leading 0 clears the old look, so no codes that switch single properties off are needed.
  std::string parameters = "0";
  if (look.bright) AddParameter(parameters, "1");
  if (look.underline) AddParameter(parameters, "4");
  if (look.blink) AddParameter(parameters, "5");
  if (look.reverse) AddParameter(parameters, "7");
  out += "\x1b[" + parameters + 'm';
}

}  // namespace

bool BlankErases(ColorDepth depth, std::uint8_t attribute) {
  if (depth != ColorDepth::kMonochrome) return true;
  const MonochromeLook look = LookOf(attribute);
  return !look.underline && !look.reverse;
}

void AppendAttributeChange(ColorDepth depth, int previous,
                           std::uint8_t attribute, std::string& out) {
  // An unknown `previous` of -1 never equals an attribute (0 to 255), so it always gets a
  // sequence.
  if (previous == attribute) return;
  if (depth == ColorDepth::kMonochrome) {
    AppendMonochrome(previous, attribute, out);
    return;
  }
  std::string parameters;
  if (previous < 0) AddParameter(parameters, "0");
  if (depth == ColorDepth::kLinuxConsole)
    AddConsoleForeground(previous, Foreground(attribute), parameters);
  else if (previous < 0 || Foreground(previous) != Foreground(attribute))
    AddColor(depth, true, Foreground(attribute), parameters);
  if (previous < 0 || Background(previous) != Background(attribute))
    AddColor(depth, false, Background(attribute), parameters);
  const bool blink = (attribute & pc::kBlinkBit) != 0;
  if (previous < 0 ? blink : blink != ((previous & pc::kBlinkBit) != 0))
    AddParameter(parameters, blink ? "5" : "25");
  // From 0x07 to 0x1E in 16 colours this is ESC[93;44m. An empty list would read as a full reset;
  // the return on equal attributes prevents it as long as the three comparisons cover every
  // attribute bit.
  out += "\x1b[" + parameters + 'm';
}

}  // namespace terminal
