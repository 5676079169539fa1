// The growth of a window out of its centre: the successive rectangles, one
// row up and down and up to four columns to each side per step, ending with
// the window at full size.
#pragma once

#include "windows/screen_rect.h"

class GrowthSteps {
 public:
  explicit GrowthSteps(const ScreenRect& window);

  // The next rectangle to draw; false once the full size has been given.
  bool Next(ScreenRect& step);

 private:
  bool FullSize() const;

  // Edges of the window and of the current rectangle; bottom and right are
  // exclusive.
  int top_, left_, bottom_, right_;
  int t_, l_, b_, r_;
  int columnStep_;
  bool grows_;
  bool finished_ = false;
};
