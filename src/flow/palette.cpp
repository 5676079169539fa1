/*
 * Holds the active colour set; any mode but kMonochromeMode selects kColorSet.
 */
#include "flow/palette.h"

#include "flow/color_mode.h"

ColorSet Palette = kColorSet;

void LoadPalette(int16_t colorMode) {
  Palette = colorMode == kMonochromeMode ? kMonochromeSet : kColorSet;
}
