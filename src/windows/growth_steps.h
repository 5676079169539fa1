// The growth of a window out of its centre: the successive rectangles, one
// row up and down and up to four columns to each side per step, ending with
// the window at full size.
#pragma once

#include "video/screen_rect.h"

namespace startup {

class GrowthSteps {
 public:
  explicit GrowthSteps(const ScreenRect& window);

  // The next rectangle to draw; false once the full size has been given.
  bool Next(ScreenRect& step);

 private:
  ScreenRect window_;
  ScreenRect current_;  // before the first step, the centre it grows out of
  int columnStep_;
  bool grows_;
  bool finished_ = false;
};

}  // namespace startup
