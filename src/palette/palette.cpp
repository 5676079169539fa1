/*
 * Keeps the current colour set, which LoadPalette replaces as a whole.
 */
#include "palette/palette.h"

namespace startup {

ColorSet palette = kColorSet;

void LoadPalette(ColorMode mode) {
  palette = mode == ColorMode::kMonochrome ? kMonochromeSet : kColorSet;
}

}  // namespace startup
