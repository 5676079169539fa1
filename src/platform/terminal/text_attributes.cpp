#include "platform/terminal/text_attributes.h"

#include <array>

#include "platform/pc/colors.h"

namespace terminal {
namespace {

// PC colour 0-7 as the terminal's standard colour number (ANSI order:
// black, red, green, yellow, blue, magenta, cyan, white).
constexpr std::array<int, 8> kAnsiForPc = {0, 4, 2, 6, 1, 5, 3, 7};

constexpr int kBlink = 0x80;

int Foreground(int attribute) { return attribute & 0x0F; }
int Background(int attribute) { return attribute >> 4 & 0x07; }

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
  const int ansi = kAnsiForPc[static_cast<std::size_t>(color & 7)];
  const int base = foreground ? (color >= 8 ? 90 : 30) : 40;
  AddParameter(parameters, std::to_string(base + ansi));
}

// The Linux console: the colour and, apart, the intensity, each when it
// differs from what `previous` shows.
void AddConsoleForeground(int previous, int color, std::string& parameters) {
  const bool bright = color >= 8;
  if (previous < 0 ? bright : bright != (Foreground(previous) >= 8))
    AddParameter(parameters, bright ? "1" : "22");
  if (previous < 0 || (Foreground(previous) & 7) != (color & 7))
    AddParameter(
        parameters,
        std::to_string(30 + kAnsiForPc[static_cast<std::size_t>(color & 7)]));
}

// Monochrome: bright for intensity, underline for foreground 1,
// reverse for the 70h group, blink for bit 7.
struct MonochromeLook {
  bool bright, underline, reverse, blink;
  friend bool operator==(const MonochromeLook&,
                         const MonochromeLook&) = default;
};

MonochromeLook LookOf(int attribute) {
  const bool reverse = (attribute & 0x77) == 0x70;
  return {(attribute & 0x08) != 0, !reverse && (attribute & 0x07) == 0x01,
          reverse, (attribute & kBlink) != 0};
}

void AppendMonochrome(int previous, std::uint8_t attribute, std::string& out) {
  const MonochromeLook look = LookOf(attribute);
  if (previous >= 0 && LookOf(previous) == look) return;
  std::string parameters = "0";
  if (look.bright) AddParameter(parameters, "1");
  if (look.underline) AddParameter(parameters, "4");
  if (look.blink) AddParameter(parameters, "5");
  if (look.reverse) AddParameter(parameters, "7");
  out += "\x1b[" + parameters + 'm';
}

}  // namespace

bool MonochromeInvisible(std::uint8_t attribute) {
  const int group = attribute & 0x77;
  return group == 0x00 || group == 0x77;
}

bool BlankErases(ColorDepth depth, std::uint8_t attribute) {
  if (depth != ColorDepth::kMonochrome) return true;
  const MonochromeLook look = LookOf(attribute);
  return !look.underline && !look.reverse;
}

void AppendAttributeChange(ColorDepth depth, int previous,
                           std::uint8_t attribute, std::string& out) {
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
  const bool blink = (attribute & kBlink) != 0;
  if (previous < 0 ? blink : blink != ((previous & kBlink) != 0))
    AddParameter(parameters, blink ? "5" : "25");
  out += "\x1b[" + parameters + 'm';
}

}  // namespace terminal
