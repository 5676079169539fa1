// Lines of large block letters, each letter held as its runs.
#pragma once

#include <cstdint>
#include <span>

#include "screens/block_runs.h"

namespace startup {

// One run of a letter: its screen row and its first and last columns.
struct LetterRun {
  int16_t row;
  int16_t first;
  int16_t last;
};

using Letter = std::span<const LetterRun>;

// Writes the runs of `letters` on `row`, left to right from the first one,
// with spaces in the gaps; nothing after the last run.
void DrawBannerRow(int16_t row, std::span<const Letter> letters,
                   const RunColors& colors);

}  // namespace startup
