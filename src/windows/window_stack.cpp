#include "windows/window_stack.h"

#include <algorithm>

WindowStackArrays WindowStack{};
int16_t WindowCount = 0;
std::array<std::uint16_t, SaveBufferSize + 1> SaveBuffer{};

void CreateWindowStack() {
  WindowStack = WindowStackArrays{};
  WindowCount = 0;
  std::fill(SaveBuffer.begin(), SaveBuffer.end(), std::uint16_t{0});
}
