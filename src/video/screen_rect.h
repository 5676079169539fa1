/// @file
/// The rectangle of screen cells every layer passes, from the direct-video
/// routines up to the windows: top-left cell (1-based), height and width
/// (platform::ScreenRect, platform.h).
#pragma once

#include "platform/platform.h"

namespace startup {

using platform::ScreenRect;

}  // namespace startup
