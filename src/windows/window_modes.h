/// @file
/// The modes a window is opened and written in.
#pragma once

#include <cstdint>

namespace startup {

/// The frame characters; any other value draws a plain blank block.
enum class FrameStyle : int16_t {
  kBlank = 0,
  kSingle = 1,
  kDouble = 2,
  kSingleAcrossDoubleDown = 3,  ///< single horizontal lines, double vertical
  kDoubleAcrossSingleDown = 4,  ///< double horizontal lines, single vertical
  kDoubleWithPointer = 5,       ///< double, a pointer as its top-left corner
};

/// Where a window's shadow falls; any other value casts none.
enum class Shadow : int16_t { kNone = 0, kLowerLeft = 1, kLowerRight = 2 };

/// Whether a window is drawn at once or grows out of its centre.
enum class Growth : int16_t { kAtOnce = 0, kFromCentre = 1 };

/// Where PrintOnFrame puts a text: the top or the bottom frame line, at the
/// left, in the centre or at the right; any other value writes nothing.
enum class FramePosition : int16_t {
  kTopLeft = 1,
  kTopCenter = 2,
  kTopRight = 3,
  kBottomLeft = 4,
  kBottomCenter = 5,
  kBottomRight = 6,
};

}  // namespace startup
