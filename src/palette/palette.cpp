#include "palette/palette.h"

namespace startup {

ColorSet Palette = kColorSet;

void LoadPalette(ColorMode mode) {
  Palette = mode == ColorMode::kMonochrome ? kMonochromeSet : kColorSet;
}

}  // namespace startup
