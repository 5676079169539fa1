/// @file
/// The one-line text field: typed characters, Backspace, Enter.
#pragma once

#include <cstdint>
#include <span>

namespace kit {

/// What ReadField returns when Esc leaves the field.
inline constexpr int16_t kFieldLeft = -1;

/// Edits a line of at most buffer.size() characters (at most 78), starting
/// empty, at (row, col) of the top window (window coordinates): the field
/// shows in the highlight of the window's colours, buffer.size() + 1 cells
/// wide, with '_' where the next character goes. A character key (codes
/// 32 and up) adds its character, Backspace takes back the last one, Enter
/// ends (the '_' taken away); a character past the maximum, and any other
/// key, beeps. Returns the length of the text in `buffer`, or kFieldLeft
/// for Esc.
int16_t ReadField(int16_t row, int16_t col, std::span<char> buffer);

}  // namespace kit
