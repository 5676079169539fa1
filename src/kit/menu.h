/// @file
/// The menu: items in a framed window, one highlighted, chosen with Enter.
#pragma once

#include <cstdint>
#include <span>
#include <string_view>

#include "video/screen_rect.h"

namespace kit {

struct Menu {
  /// The window, frame included, in screen coordinates; its rows inside the
  /// frame show as many items, a longer list scrolls.
  startup::ScreenRect window;
  std::span<const std::string_view> items;
  std::string_view title = {};  ///< on the top frame line, centred, a
                                ///< blank either side
  int16_t style = 2;            ///< the window's preset (OpenStyledWindow)
};

/// What RunMenu returns when Esc leaves the menu without a choice.
inline constexpr int16_t kNoChoice = 0;

/// Opens the menu's window with item `startItem` (1-based, as the block's
/// MenuStartItem; out of range, the nearest item) highlighted. Up, Down,
/// Home, End, PgUp, PgDn and an item's first letter (the next item with it)
/// move the highlight, Enter chooses it, Esc chooses none; any other key,
/// and one that moves nothing, beeps. An arrow on the frame's right side
/// marks items above or below the window. Removes the window and returns
/// the item chosen (1-based) or kNoChoice.
int16_t RunMenu(const Menu& menu, int16_t startItem);

}  // namespace kit
