// The list the menu and the question are made of: items on consecutive
// rows, one highlighted, moved by the arrows, Home, End, PgUp, PgDn and an
// item's first letter, scrolled to keep the highlight in view.
#pragma once

#include <cstdint>
#include <span>
#include <string_view>

#include "kit/keys.h"
#include "video/screen_rect.h"

namespace kit {

// The highlight of a window's attribute: its background's colour on its
// foreground's, neither bright nor blinking.
int16_t HighlightOf(int16_t attr);

class ChoiceList {
 public:
  enum class Move : std::uint8_t { kMoved, kStayed, kNotAMove };

  static constexpr int16_t kNone = -1;

  // `area` (screen coordinates) holds the visible rows, each an item after
  // one blank (numbered: after its number from 1 and a blank); `current`
  // is the highlighted item (0-based, kept in range).
  ChoiceList(std::span<const std::string_view> items,
             const startup::ScreenRect& area, int16_t attr, int16_t current,
             bool numbered = false);

  void Draw();
  // Moves the highlight by `key` and redraws what changed.
  Move Handle(Key key);

  int16_t Current() const { return current_; }
  // The next item after the highlighted one, round the list, whose first
  // letter is `key`'s (either case); kNone for none or no character key.
  int16_t ItemStartingWith(Key key) const;
  bool MoreAbove() const { return first_ > 0; }
  bool MoreBelow() const;

 private:
  void DrawRow(int16_t item);
  bool MoveTo(int16_t item);

  std::span<const std::string_view> items_;
  startup::ScreenRect area_;
  int16_t attr_;
  bool numbered_;
  int16_t current_;
  int16_t first_ = 0;  // the item on the first visible row
};

}  // namespace kit
