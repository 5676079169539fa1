// What a display shows of the emulated screen's cells: the one model the
// tests compare screens by, with the renderer's rule for blanks. A blank
// (00h, 20h or FFh) shows its background only; a full block that does not
// blink its foreground only; either is a cell of one colour, which the
// model writes as a full block of that colour (0-15). Any other cell shows
// its character in its colours, blink included.
#pragma once

#include <cstdint>

#include "platform/pc/colors.h"
#include "platform/pc/cp437.h"
#include "support/screen_cells.h"

namespace screen {

inline constexpr std::uint8_t kFullBlock = 0xDB;

// The model's cell of one colour, 0-15.
constexpr std::uint16_t OneColor(int color) {
  return static_cast<std::uint16_t>(color << 8 | kFullBlock);
}

constexpr std::uint16_t ShownCell(std::uint16_t cell) {
  const auto character = static_cast<std::uint8_t>(cell & 0xFF);
  const int attribute = cell >> 8;
  if (pc::cp437::IsBlank(character))
    return OneColor((attribute & pc::kBackgroundBits) >> 4);
  if (character == kFullBlock && (attribute & pc::kBlinkBit) == 0)
    return OneColor(attribute & pc::kForegroundBits);
  return cell;
}

inline Cells Shown(const Cells& cells) {
  Cells shown = cells;
  for (std::uint16_t& cell : shown) cell = ShownCell(cell);
  return shown;
}

}  // namespace screen
