// Which palette the run uses, chosen by the command-line switch.
#pragma once

#include <cstdint>
#include <string_view>

inline constexpr int16_t kColorMode = 1;
inline constexpr int16_t kMonochromeMode = 0;

// Set and read only by StartUp; not handed to the menu module.
extern int16_t ColorMode;

// Monochrome for exactly "/M" or "/m"; anything else means colour.
int16_t ColorModeFor(std::string_view commandLine);
