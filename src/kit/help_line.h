/// @file
/// The help line: row 25 naming the keys that work, given back as it was
/// when the help line ends.
#pragma once

#include <string_view>

#include "kit/saved_strip.h"

namespace kit {

inline constexpr int16_t kHelpLineRow = 25;

class HelpLine {
 public:
  /// Saves row 25 and writes `text` over it after one blank, in the colours
  /// of preset 5's window (the palette's BannerShadeColor on FaceColor).
  explicit HelpLine(std::string_view text);
  /// Puts back what row 25 held.
  ~HelpLine();

  HelpLine(const HelpLine&) = delete;
  HelpLine& operator=(const HelpLine&) = delete;

 private:
  SavedStrip covered_;
};

}  // namespace kit
