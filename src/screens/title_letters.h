// The two banner lines of the title: "ZIBEK" on rows 4-12, "DOS" on rows
// 14-22, each letter as its runs in screen columns.
#pragma once

#include <array>
#include <cstdint>

#include "screens/banner.h"

namespace startup {

inline constexpr int16_t kFirstBannerTop = 4;
inline constexpr int16_t kFirstBannerBottom = 12;
inline constexpr int16_t kSecondBannerTop = 14;
inline constexpr int16_t kSecondBannerBottom = 22;

extern const std::array<Letter, 5> kFirstBannerLetters;   // Z I B E K
extern const std::array<Letter, 3> kSecondBannerLetters;  // D O S

}  // namespace startup
