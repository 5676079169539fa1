/*
 * Times four direct-video routines on the simulated machine's clock and holds each result between
 * two bounds counted in line periods. A table pairs each routine with the number of cells it
 * handles, and the suite crosses that table with both adapters. The line period and the blanking
 * lines come from the machine under test, so the bounds follow its adapter.
 */
#include <gtest/gtest.h>

#include <array>
#include <cstdint>
#include <string>
#include <tuple>

#include "platform/headless/headless_pc.h"
#include "support/long_text.h"
#include "video/direct_video.h"

namespace startup {
namespace {

using Kind = headless::Outcome::Kind;

// Global because the table holds plain function pointers, and a lambda converts to one only if it
// captures nothing. Two rows of 80 cells need 160 words; their contents don't affect the checks.
std::array<std::uint16_t, 160> buffer;

struct PacingCase {
  const char* name;
  void (*copy)();
  int cells;
};

const PacingCase kRoutines[] = {
    {"FillRegion",
     [] {
       FillRegion({1, 1, 2, 80}, 'z', 7);
     },
     160},
    {"WriteText", [] { WriteText(3, 1, kEightyCharacters, 7); }, 80},
    {"SaveRegion",
     [] {
       SaveRegion({1, 1, 2, 80}, buffer.data());
     },
     160},
    {"RestoreRegion",
     [] {
       RestoreRegion({1, 1, 2, 80}, buffer.data());
     },
     160},
};

// Each cell waits for a horizontal retrace of its own: N cells take about N
// line periods, plus at most one vertical blanking interval.
class RetracePacingTest
    : public testing::TestWithParam<std::tuple<PacingCase, pc::Adapter>> {};

TEST_P(RetracePacingTest, OneCellPerHorizontalRetrace) {
  const auto [routine, adapter] = GetParam();
  pc::Nanos elapsed = 0;
  headless::HeadlessPc pc({.adapter = adapter});
  pc.Start([&elapsed, copy = routine.copy] {
    // The clock is read inside the body, so only the routine itself is measured.
    const pc::Nanos start = pc::CurrentMachine().now();
    copy();
    elapsed = pc::CurrentMachine().now() - start;
  });
  ASSERT_EQ(pc.RunUntilIdle().kind, Kind::kReturned);
  const pc::CrtTiming& timing = pc.machine().timing();
  const pc::Nanos line = timing.LinePeriodApprox();
  const auto cells = static_cast<pc::Nanos>(routine.cells);
  const auto blankLines =
      static_cast<pc::Nanos>(timing.linesPerFrame - timing.visibleLines);
  // The first retrace may be close at hand when the routine starts, so one line less than the cell
  // count is allowed: 80 cells take at least 79 periods.
  EXPECT_GE(elapsed, (cells - 1) * line);
  EXPECT_LE(elapsed, (cells + 1 + blankLines) * line);
}

INSTANTIATE_TEST_SUITE_P(
    EveryRoutineOnBothAdapters, RetracePacingTest,
    testing::Combine(testing::ValuesIn(kRoutines),
                     testing::Values(pc::Adapter::kColor,
                                     pc::Adapter::kMonochrome)),
    [](const auto& test) {
      return std::string(std::get<0>(test.param).name) +
             (std::get<1>(test.param) == pc::Adapter::kColor ? "Color"
                                                             : "Monochrome");
    });

}  // namespace
}  // namespace startup
