#include "flow/palette.h"

#include "flow/color_mode.h"

ColorSet Palette = kColourSet;

void LoadPalette(int16_t colorMode) {
  Palette = colorMode == kMonochromeMode ? kMonochromeSet : kColourSet;
}
