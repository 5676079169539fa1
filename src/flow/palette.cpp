#include "flow/palette.h"

ColorSet Palette = kColourSet;
