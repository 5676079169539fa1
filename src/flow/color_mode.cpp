/*
 * Picks the mode by comparing the whole command line, so "/M /x" gives colour.
 */
#include "flow/color_mode.h"

namespace startup {

ColorMode ColorModeFor(std::string_view commandLine) {
  return commandLine == "/M" || commandLine == "/m" ? ColorMode::kMonochrome
                                                    : ColorMode::kColor;
}

}  // namespace startup
