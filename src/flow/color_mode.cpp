#include "flow/color_mode.h"

int16_t ColorMode = kColorMode;

int16_t ColorModeFor(std::string_view commandLine) {
  return commandLine == "/M" || commandLine == "/m" ? kMonochromeMode
                                                    : kColorMode;
}
