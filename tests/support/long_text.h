// A text as wide as the screen, for timing whole-row writes.
#pragma once

#include <string_view>

inline constexpr std::string_view kEightyCharacters =
    "0123456789abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789"
    "abcdefgh";
static_assert(kEightyCharacters.size() == 80);
