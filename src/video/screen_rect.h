// The rectangle of screen cells the layers pass (platform.h defines it).
#pragma once

#include "platform/platform.h"

namespace startup {

using platform::ScreenRect;

}  // namespace startup
