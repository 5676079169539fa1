#include "windows/windows.h"

namespace startup {

namespace {

// Added to a foreground of 16-31 so that 16 + 112 sets the blink bit.
constexpr int16_t kBlinkCarry = 112;

}  // namespace

int16_t ColorAttribute(int16_t foreground, int16_t background) {
  int attribute = foreground + 16 * background;
  if (foreground > 15) attribute += kBlinkCarry;
  return static_cast<int16_t>(attribute);
}

}  // namespace startup
