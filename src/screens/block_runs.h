// Runs: horizontal bars of block characters written at the console's
// cursor, a right half block, full blocks and a left half block, each in a
// colour of its own.
#pragma once

#include <cstdint>
#include <string_view>

namespace startup {

struct RunColors {
  int16_t lead;  // the first cell, character 222
  int16_t body;  // the inner cells, character 219
  int16_t edge;  // the last cell, character 221
};

inline constexpr int16_t kBlockPieceWidth = 4;

// LightColor, FaceColor, ShadeColor: the frame and the first banner line.
RunColors FrameColors();
// BannerLightColor, BannerFaceColor, BannerShadeColor: the second line.
RunColors BannerColors();

// Writes a run of `width` cells (3 to 80) at the cursor, setting the
// foreground before each of its three strings; the background is kept.
void DrawRun(int16_t width, const RunColors& colors);

// A run of four cells in the frame colours.
void DrawBlockPiece();

// Writes `count` spaces (0 to 80) in the current colours.
void PrintSpaces(int16_t count);

}  // namespace startup
