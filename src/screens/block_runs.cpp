/*
 * Builds bars from slices of constant strings and prints them at the cursor. DrawRun changes the
 * foreground three times and leaves it at the edge colour, so PrintSpaces, which sets no colour,
 * relies on the background alone for its look.
 */
#include "screens/block_runs.h"

#include <array>

#include "palette/palette.h"
#include "platform/platform.h"

namespace startup {

namespace {

constexpr char kRunLead = '\xDE';  // right half block
constexpr char kRunBody = '\xDB';  // full block
constexpr char kRunEdge = '\xDD';  // left half block
constexpr int kLongestString = 80;

template <char kCharacter>
constexpr std::array<char, kLongestString> kRepeated = [] {
  std::array<char, kLongestString> text{};
  text.fill(kCharacter);
  return text;
}();

// The view points into a static array, so it stays valid, but count must lie between 0 and
// kLongestString as it is not checked.
template <char kCharacter>
std::string_view Repeated(int16_t count) {
  return {kRepeated<kCharacter>.data(), static_cast<std::size_t>(count)};
}

// Writes one string, then gives a pending Esc its chance.
void Write(std::string_view text) {
  platform::Print(text);
  platform::CheckPoint();
}

}  // namespace

RunColors FrameColors() {
  return {palette.LightColor, palette.FaceColor, palette.ShadeColor};
}

RunColors BannerColors() {
  return {palette.BannerLightColor, palette.BannerFaceColor,
          palette.BannerShadeColor};
}

void DrawRun(int16_t width, const RunColors& colors) {
  platform::SetColor(colors.lead);
  Write(Repeated<kRunLead>(1));
  platform::SetColor(colors.body);
  // The two end cells are written separately: width 4 gives 1 + 2 + 1.
  Write(Repeated<kRunBody>(static_cast<int16_t>(width - 2)));
  platform::SetColor(colors.edge);
  Write(Repeated<kRunEdge>(1));
}

void DrawBlockPiece() { DrawRun(kBlockPieceWidth, FrameColors()); }

void PrintSpaces(int16_t count) { Write(Repeated<' '>(count)); }

}  // namespace startup
