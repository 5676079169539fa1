// The window stack: the open pop-up windows and the cells saved under them.
// Only the window routines write it.
#pragma once

#include <array>
#include <cstdint>

inline constexpr int16_t MaxWindows = 40;
inline constexpr int16_t SaveBufferSize = 8000;

using WindowField = std::array<int16_t, MaxWindows + 1>;

struct WindowStackArrays {
  WindowField WindowTop;
  WindowField WindowRows;
  WindowField WindowLeft;
  WindowField WindowCols;
  WindowField WindowAttr;
  WindowField WindowFrame;   // recorded only
  WindowField WindowShadow;  // 1 lower left, 2 lower right, else none
  WindowField WindowSaveStart;
};

extern WindowStackArrays WindowStack;
extern int16_t WindowCount;  // entry WindowCount is the top window
extern std::array<std::uint16_t, SaveBufferSize + 1> SaveBuffer;

// Every element of the stack and the buffer 0, no window open.
void CreateWindowStack();
