#include "windows/growth_steps.h"

#include <algorithm>

namespace {

constexpr int kMaxColumnStep = 4;

}  // namespace

GrowthSteps::GrowthSteps(const ScreenRect& window)
    : top_(window.top),
      left_(window.left),
      bottom_(window.top + window.rows),
      right_(window.left + window.cols),
      t_(window.top + window.rows / 2),
      l_(window.left + window.cols / 2),
      b_(bottom_ - window.rows / 2),
      r_(right_ - window.cols / 2),
      columnStep_(kMaxColumnStep),
      grows_(window.rows > 0 && window.cols > 0) {
  if (grows_) {
    columnStep_ = std::min(window.cols / window.rows + 1, kMaxColumnStep);
  } else {
    // Nothing to grow out of: the window is given once, as it is.
    t_ = top_, l_ = left_, b_ = bottom_, r_ = right_;
  }
}

bool GrowthSteps::FullSize() const {
  return t_ == top_ && l_ == left_ && b_ == bottom_ && r_ == right_;
}

bool GrowthSteps::Next(ScreenRect& step) {
  if (finished_) return false;
  if (grows_) {
    if (t_ > top_) --t_;
    if (b_ < bottom_) ++b_;
    if (l_ > left_) l_ = std::max(l_ - columnStep_, left_);
    if (r_ < right_) r_ = std::min(r_ + columnStep_, right_);
  }
  step = {static_cast<int16_t>(t_), static_cast<int16_t>(l_),
          static_cast<int16_t>(b_ - t_), static_cast<int16_t>(r_ - l_)};
  finished_ = FullSize();
  return true;
}
