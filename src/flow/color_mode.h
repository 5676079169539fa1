// Which palette the run uses, chosen by the command-line switch.
#pragma once

#include <string_view>

#include "palette/palette.h"

namespace startup {

// Monochrome for exactly "/M" or "/m"; anything else means colour.
ColorMode ColorModeFor(std::string_view commandLine);

}  // namespace startup
