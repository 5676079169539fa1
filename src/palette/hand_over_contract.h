/// @file
/// What the start-up module hands over and every module after it receives:
/// the shared block of twelve 16-bit values (the hand-over code, the menu
/// item to start on, then the ten colours of the chosen set in the order
/// below), their names, and the declaration that a module expecting the
/// block carries in its file.
#pragma once

#include <array>
#include <cstdint>
#include <string_view>

#include "palette/palette.h"
#include "platform/module_declaration.h"
#include "platform/platform.h"

namespace startup {

/// The code in the first place of a block from the start-up module; a
/// receiving module checks it, the start-up module never reads it.
inline constexpr int16_t kHandOverCode = 0x4D53;
inline constexpr int16_t kMenuStartItem = 1;

inline constexpr int kHandOverCodePlace = 0;
inline constexpr int kMenuStartItemPlace = 1;
inline constexpr int kFirstPalettePlace = 2;

/// The text a module expecting this block carries (module_declaration.h).
inline constexpr std::string_view kHandOverDeclaration =
    platform::module_declaration::kSharedBlockDeclaration;

/// The colours in the order of their places, from kFirstPalettePlace on.
inline constexpr std::array<int16_t ColorSet::*, 10> kSharedColors{
    &ColorSet::BackdropColor,    &ColorSet::LightColor,
    &ColorSet::FaceColor,        &ColorSet::ShadeColor,
    &ColorSet::BannerLightColor, &ColorSet::BannerFaceColor,
    &ColorSet::WindowBackColor,  &ColorSet::BannerShadeColor,
    &ColorSet::ExtraColor1,      &ColorSet::ExtraColor2};
static_assert(kFirstPalettePlace + kSharedColors.size() ==
              platform::kSharedBlockSize);

/// The name of the value in each place.
inline constexpr std::array<std::string_view, platform::kSharedBlockSize>
    kSharedValueNames{"HandOverCode",     "MenuStartItem",   "BackdropColor",
                      "LightColor",       "FaceColor",       "ShadeColor",
                      "BannerLightColor", "BannerFaceColor", "WindowBackColor",
                      "BannerShadeColor", "ExtraColor1",     "ExtraColor2"};

/// The block the start-up module hands over with the colour set `colors`.
constexpr platform::SharedBlock HandOverBlockFor(const ColorSet& colors) {
  platform::SharedBlock block{};
  block[kHandOverCodePlace] = kHandOverCode;
  block[kMenuStartItemPlace] = kMenuStartItem;
  int place = kFirstPalettePlace;
  for (const auto color : kSharedColors) block[place++] = colors.*color;
  return block;
}

/// The colour set carried in `block`.
constexpr ColorSet ColorSetOf(const platform::SharedBlock& block) {
  ColorSet colors{};
  int place = kFirstPalettePlace;
  for (const auto color : kSharedColors) colors.*color = block[place++];
  return colors;
}

}  // namespace startup
