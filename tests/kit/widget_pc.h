// The kit's widgets on the emulated PC: the patterned screen of the window
// tests, key presses delivered one per wait, and the cells a widget writes.
#pragma once

#include <initializer_list>
#include <string>

#include "platform/pc/keys.h"
#include "support/window_pc.h"

namespace kit_test {

namespace keys = pc::keys;
using startup::Kind;
using startup::WindowPc;

inline void PressEach(WindowPc& w,
                      std::initializer_list<pc::KeyPress> presses) {
  for (const pc::KeyPress press : presses) w.pc.PressWhenWaiting(press);
}

inline pc::KeyPress Letter(char c) {
  return keys::ForCharacter(static_cast<std::uint8_t>(c));
}

// The characters of `count` cells from (row, col) and whether all of them
// are in `attr`.
inline std::string TextAt(const WindowPc& w, int row, int col, int count) {
  return screen::Columns(w.Screen(), row, col, count);
}
inline bool AllInAttr(const WindowPc& w, int row, int col, int count,
                      int attr) {
  for (int c = col; c < col + count; ++c)
    if ((screen::CellOf(w.Screen(), row, c) >> 8) != attr) return false;
  return true;
}

// The palette's preset 2 window (white on red) and its highlight; preset
// 5's (black on light grey) and its.
inline constexpr int kPreset2Attr = 0x4F;
inline constexpr int kPreset2Highlight = 0x74;
inline constexpr int kPreset5Attr = 0x70;
inline constexpr int kPreset5Highlight = 0x07;

}  // namespace kit_test
