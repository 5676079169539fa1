#include "windows/growth_steps.h"

#include <algorithm>
#include <cstdint>

namespace startup {

namespace {

constexpr int kMaxColumnStep = 4;

// The rectangle's edges; bottom and right are exclusive.
struct Edges {
  int top, left, bottom, right;
};

constexpr Edges EdgesOf(const ScreenRect& r) {
  return {r.top, r.left, r.top + r.rows, r.left + r.cols};
}

constexpr ScreenRect RectOf(const Edges& e) {
  return {static_cast<int16_t>(e.top), static_cast<int16_t>(e.left),
          static_cast<int16_t>(e.bottom - e.top),
          static_cast<int16_t>(e.right - e.left)};
}

// The row or the two rows and the column or the two columns in the middle.
ScreenRect Centre(const ScreenRect& window) {
  const Edges w = EdgesOf(window);
  return RectOf({w.top + window.rows / 2, w.left + window.cols / 2,
                 w.bottom - window.rows / 2, w.right - window.cols / 2});
}

}  // namespace

GrowthSteps::GrowthSteps(const ScreenRect& window)
    : window_(window),
      // Nothing to grow out of: the window is given once, as it is.
      current_(window),
      columnStep_(kMaxColumnStep),
      grows_(window.rows > 0 && window.cols > 0) {
  if (grows_) {
    current_ = Centre(window);
    columnStep_ = std::min(window.cols / window.rows + 1, kMaxColumnStep);
  }
}

bool GrowthSteps::Next(ScreenRect& step) {
  if (finished_) return false;
  if (grows_) {
    const Edges w = EdgesOf(window_);
    Edges c = EdgesOf(current_);
    if (c.top > w.top) --c.top;
    if (c.bottom < w.bottom) ++c.bottom;
    if (c.left > w.left) c.left = std::max(c.left - columnStep_, w.left);
    if (c.right < w.right) c.right = std::min(c.right + columnStep_, w.right);
    current_ = RectOf(c);
  }
  step = current_;
  finished_ = current_ == window_;
  return true;
}

}  // namespace startup
