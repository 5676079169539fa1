// The twelve values handed to the menu module: the hand-over code, the menu
// item to start on, then the ten palette colours in palette order.
#pragma once

#include <cstdint>

#include "platform/platform.h"

namespace startup {

// The code the menu module expects in the first place of the block; this
// module stores it and never reads it.
inline constexpr int16_t kHandOverCode = 0x4D53;
inline constexpr int16_t kMenuStartItem = 1;

inline constexpr int kHandOverCodePlace = 0;
inline constexpr int kMenuStartItemPlace = 1;
inline constexpr int kFirstPalettePlace = 2;

// The block handed to the menu module.
extern platform::SharedBlock HandOverBlock;

// The first two values (indices 0 and 1): kHandOverCode and kMenuStartItem.
void SetHandOverValues();
// The other ten (indices 2 to 11): the chosen Palette, BackdropColor first.
void SharePalette();

}  // namespace startup
