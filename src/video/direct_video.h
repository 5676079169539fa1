/// @file
/// Direct video: reads and writes of text-mode video memory, one cell per
/// horizontal retrace, bypassing the console. Rows and columns are 1-based.
#pragma once

#include <cstdint>
#include <string_view>

#include "video/screen_rect.h"

namespace startup {

/// The blank a cleared cell holds.
inline constexpr int16_t kBlankCharacter = 32;

/// Copies a rectangle of cells into consecutive words from `buffer` on, row
/// by row, each row left to right.
void SaveRegion(const ScreenRect& region, std::uint16_t* buffer);
/// Copies such a run of words back onto the rectangle.
void RestoreRegion(const ScreenRect& region, const std::uint16_t* buffer);
/// Sets every cell of the rectangle to one character and attribute (low
/// bytes only).
void FillRegion(const ScreenRect& region, int16_t character, int16_t attr);
/// Writes `text` from (row, col) on in attribute `attr`; nothing when empty.
void WriteText(int16_t row, int16_t col, std::string_view text, int16_t attr);
/// Writes `text` on `row` centred between two columns: it starts at column
/// (leftCol + rightCol) / 2 - length / 2, the sum formed in 8 bits.
void WriteTextCentered(int16_t row, int16_t leftCol, int16_t rightCol,
                       std::string_view text, int16_t attr);

}  // namespace startup
