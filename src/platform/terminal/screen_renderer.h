// Turns the emulated text screen into terminal output: each frame writes
// only the cells that changed since the previous one, with the shortest
// cursor moves and colour changes it can, in UTF-8.
#pragma once

#include <array>
#include <cstdint>
#include <span>
#include <string>

#include "platform/pc/machine.h"
#include "platform/terminal/color_depth.h"

namespace terminal {

using Cells = std::span<const std::uint16_t, pc::kCells>;

class ScreenRenderer {
 public:
  explicit ScreenRenderer(ColorDepth depth) : depth_(depth) {}

  // Appends a clear of the terminal screen to `out`, after which every
  // cell counts as a blank in the PC's default colours.
  void Reset(std::string& out);

  // Forgets what the terminal shows: the next frame starts with Reset.
  void Invalidate() { valid_ = false; }

  // Appends the bytes that change what the terminal shows into `cells`.
  void Render(Cells cells, std::string& out);

 private:
  void MoveTo(int row, int col, std::string& out);
  void UseAttribute(std::uint8_t attribute, std::string& out);

  ColorDepth depth_;
  bool valid_ = false;
  std::array<std::uint16_t, pc::kCells> shown_{};
  // Where the terminal's cursor is (0: unknown) and its attribute.
  int cursorRow_ = 0;
  int cursorCol_ = 0;
  int attribute_ = -1;  // -1: unknown
};

}  // namespace terminal
