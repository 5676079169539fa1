/// @file
/// The text viewer: a text longer than its window, wrapped at word
/// boundaries to the window's width and scrolled.
#pragma once

#include <cstdint>
#include <span>
#include <string_view>

#include "kit/keys.h"
#include "video/screen_rect.h"

namespace kit {

struct TextView {
  /// The window, frame included, in screen coordinates. Its text stands
  /// between a blank column on each side inside the frame: it is wrapped
  /// to the window's width less four.
  startup::ScreenRect window;
  std::string_view text;        ///< '\n' ends a line
  std::string_view title = {};  ///< on the top frame line, centred, a
                                ///< blank either side
  int16_t style = 1;            ///< the window's preset (OpenStyledWindow)
};

/// Opens the viewer's window at the text's start; Up, Down, PgUp, PgDn,
/// Home and End scroll it, and the bottom frame line shows the lines in
/// view and the count, as " 1-8/20 ". Ends at one of `endKeys` (a letter
/// in either case), which it returns once the window is removed; any other
/// key, and one that scrolls nothing, beeps.
Key ViewText(const TextView& view, std::span<const Key> endKeys);

}  // namespace kit
