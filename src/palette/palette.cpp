#include "palette/palette.h"

ColorSet Palette = kColorSet;

void LoadPalette(ColorMode mode) {
  Palette = mode == ColorMode::kMonochrome ? kMonochromeSet : kColorSet;
}
