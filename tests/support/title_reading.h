// Reads the title screen back as runs: a right half block in the lead
// colour, full blocks in the body colour, a left half block in the edge
// colour, every cell on the backdrop; spaces between runs.
#pragma once

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "palette/palette.h"
#include "platform/pc/machine.h"

namespace startup {

struct SeenRun {
  int first;
  int last;
  int Width() const { return last - first + 1; }
  bool operator==(const SeenRun&) const = default;
};

inline std::ostream& operator<<(std::ostream& out, const SeenRun& run) {
  return out << run.first << "-" << run.last;
}

struct Colors {
  int lead, body, edge;
};

// The runs on `row` between two columns; a cell that is neither a space nor
// part of a well-formed run in `colours` is a test failure.
inline std::vector<SeenRun> RunsOnRow(const pc::Machine& machine, int row,
                                      int firstCol, int lastCol,
                                      const Colors& colors, int backdrop) {
  std::vector<SeenRun> runs;
  const auto character = [&](int col) {
    return machine.CellAt(row, col) & 0xFF;
  };
  const auto foreground = [&](int col) {
    return (machine.CellAt(row, col) >> 8) & 0x0F;
  };
  const auto background = [&](int col) {
    return (machine.CellAt(row, col) >> 12) & 0x0F;
  };
  for (int col = firstCol; col <= lastCol; ++col) {
    const std::string at =
        "row " + std::to_string(row) + ", column " + std::to_string(col);
    EXPECT_EQ(background(col), backdrop) << at;
    if (character(col) == ' ') continue;
    if (character(col) != 222 || foreground(col) != colors.lead) {
      ADD_FAILURE() << "no run starts well at " << at;
      return runs;
    }
    const int first = col++;
    while (col <= lastCol && character(col) == 219) {
      EXPECT_EQ(foreground(col), colors.body) << at;
      EXPECT_EQ(background(col), backdrop) << at;
      ++col;
    }
    if (col > lastCol || character(col) != 221 ||
        foreground(col) != colors.edge || col - first < 2) {
      ADD_FAILURE() << "the run from " << at << " does not end well";
      return runs;
    }
    EXPECT_EQ(background(col), backdrop) << at;
    runs.push_back({first, col});
  }
  return runs;
}

}  // namespace startup
