/*
 * Checks what depends on the machine's clock: the length of timed waits in ticks, waking for a
 * trapped key, the tick count under masked interrupts, and the retrace bit that paces direct video
 * writes. It also checks which segment and port each adapter answers at. Time is simulated, so the
 * tests can demand exact instants. Programs mostly run under HeadlessPc, but one test supplies its
 * own front end to count the waits the machine asks for.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

#include "platform/headless/headless_pc.h"
#include "platform/pc/keys.h"
#include "platform/platform.h"

namespace {

using Kind = headless::Outcome::Kind;

// Ticks come at about 18.2 a second, and the wait is rounded to the nearest whole tick: 20 tenths
// are 36.4 ticks, so 36; 25 are 45.5, so 46; 1 is 1.8, so 2. A wait of 0 must not take a tick at
// all.
struct WaitCase {
  int16_t tenths;
  std::uint32_t ticks;
};

class TimedWaitTest : public ::testing::TestWithParam<WaitCase> {};

TEST_P(TimedWaitTest, CountsRoundedTickChanges) {
  std::uint32_t before = 0, after = 0;
  headless::HeadlessPc pc;
  pc.Start([&before, &after, tenths = GetParam().tenths] {
    before = pc::CurrentMachine().TickCount();
    platform::TimedWait({tenths});
    after = pc::CurrentMachine().TickCount();
  });
  ASSERT_EQ(pc.RunUntilIdle().kind, Kind::kReturned);
  EXPECT_EQ(after - before, GetParam().ticks);
  EXPECT_EQ(pc.machine().now(), pc::TickTime(after)) << "ends on the tick";
}

INSTANTIATE_TEST_SUITE_P(Durations, TimedWaitTest,
                         ::testing::Values(WaitCase{20, 36}, WaitCase{25, 46},
                                           WaitCase{1, 2}, WaitCase{0, 0}),
                         [](const auto& test) {
                           return std::to_string(test.param.tenths) + "Tenths";
                         });

// A front end that counts its waits and, at `escAt`, presses Esc.
class CountingFrontEnd final : public pc::FrontEnd {
 public:
  int waits = 0;
  pc::Nanos escAt = pc::kForever;

  // Moves the clock to the deadline, or stops at the Esc if that press ends the wait. The clock is
  // set before the key is pressed so that the press happens at its own time, and escAt is cleared
  // so that it happens once.
  void AdvanceTo(pc::Machine& machine, pc::Nanos deadline,
                 bool wakeOnKey) override {
    ++waits;
    if (escAt <= deadline) {
      machine.SetNow(escAt);
      machine.PressKey(pc::keys::Esc());
      escAt = pc::kForever;
      // If the key does not end the wait, time runs on to the deadline as if nothing had been
      // pressed.
      if (machine.WaitOver(wakeOnKey)) return;
    }
    machine.SetNow(deadline);
  }
  // The test using this front end neither replaces nor ends a program, so a call to either
  // function stops the test run at once.
  void Replace(pc::Machine&, const pc::Replacement&) override { std::abort(); }
  void End(pc::Machine&, const pc::Ending&) override { std::abort(); }
};

pc::Nanos trapRanAt = 0;

// A timed wait is one wait to its end, besides the first frame, and a
// trapped key wakes it: the trap's target runs at the next tick, as
// between any two ticks, and the wait then goes on to its end.
TEST(MachineTimeTest, ATimedWaitWaitsOnceUnlessATrappedKeyComes) {
  CountingFrontEnd frontEnd;
  pc::Machine machine(frontEnd, pc::Adapter::kColor, "");
  // The platform functions act on the current machine. It is a local here, so the pointer is set
  // by hand and cleared again at the end of the test.
  pc::SetCurrentMachine(&machine);
  platform::TimedWait({25});
  EXPECT_EQ(frontEnd.waits, 2);
  EXPECT_EQ(machine.now(), pc::TickTime(46));

  const int16_t trap = platform::DefineKeyTrap(0, platform::kEscScanCode);
  platform::SetKeyTrapTarget(trap,
                             [] { trapRanAt = pc::CurrentMachine().now(); });
  // The first wait ended at tick 46, so this is halfway between ticks 10 and 11 of the second one.
  // The target runs at the next tick, 57, and the wait still ends at 46 + 46 = 92: the trap costs
  // it no time.
  frontEnd.escAt = pc::TickTime(56) + pc::TickTime(1) / 2;
  platform::TimedWait({25});
  EXPECT_EQ(trapRanAt, pc::TickTime(57));
  EXPECT_EQ(machine.now(), pc::TickTime(92));
  pc::SetCurrentMachine(nullptr);
}

TEST(MachineTimeTest, MaskedInterruptsHoldTheTickCount) {
  headless::HeadlessPc pc;
  pc::Machine& m = pc.machine();
  m.SetNow(pc::TickTime(10));
  m.DisableInterrupts();
  m.SetNow(pc::TickTime(13));
  // The clock has moved on three ticks, but the count stands until interrupts are enabled and then
  // catches up on all three at once.
  EXPECT_EQ(m.TickCount(), 10u);
  m.EnableInterrupts();
  EXPECT_EQ(m.TickCount(), 13u);
}

// The direct-video handshake: wait while bit 0 is 1, then while it is 0.
void WaitForRetraceStart(std::uint16_t port) {
  // This loop sits out a retrace already under way, so that the second one catches the beginning
  // of the next. Without it a caller arriving in mid-retrace would go on at once. Each port read
  // has to let simulated time pass, or neither loop would end.
  while (platform::ReadPort(port) & 1) {
  }
  while (!(platform::ReadPort(port) & 1)) {
  }
}

struct AdapterCase {
  const char* name;
  pc::Adapter adapter;
  std::uint16_t port;
  std::uint16_t segment;
};

class RetraceTest : public ::testing::TestWithParam<AdapterCase> {};

TEST_P(RetraceTest, EachCellCostsOneHorizontalRetrace) {
  constexpr int kCells = 300;  // stays inside the visible lines of a frame
  std::uint64_t startLine = 0;
  headless::HeadlessPc pc({.adapter = GetParam().adapter});
  pc.Start([&startLine, port = GetParam().port, segment = GetParam().segment] {
    // Starting on a retrace edge keeps a partly elapsed line out of the count.
    WaitForRetraceStart(port);
    startLine = pc::CurrentMachine().HorizontalRetraces();
    for (int i = 0; i < kCells; ++i) {
      WaitForRetraceStart(port);
      platform::WriteVideoWord(segment, static_cast<std::uint16_t>(2 * i),
                               0x1F41);
    }
  });
  ASSERT_EQ(pc.RunUntilIdle().kind, Kind::kReturned);
  const std::uint64_t lines = pc.machine().HorizontalRetraces() - startLine;
  // Each handshake waits for a new retrace to begin, so 300 cells take at least 300 lines.
  EXPECT_GE(lines, static_cast<std::uint64_t>(kCells));
  // A vertical retrace may fall inside the run; it holds bit 0 for its lines.
  EXPECT_LE(lines, kCells + pc.machine().timing().linesPerFrame -
                       pc.machine().timing().visibleLines + 1);
  EXPECT_EQ(pc.machine().CellAt(1, 1), 0x1F41);
  // The last cell, i = 299, lies at offset 598. 299 is 3 rows of 80 plus 59, which is row 4,
  // column 60 when counted from 1.
  EXPECT_EQ(pc.machine().CellAt(4, 60), 0x1F41);
}

INSTANTIATE_TEST_SUITE_P(
    Adapters, RetraceTest,
    ::testing::Values(AdapterCase{"Color", pc::Adapter::kColor, 0x3DA, 0xB800},
                      AdapterCase{"Monochrome", pc::Adapter::kMonochrome, 0x3BA,
                                  0xB000}),
    [](const auto& test) { return test.param.name; });

TEST(VideoMemoryTest, EachAdapterAnswersAtItsOwnSegmentOnly) {
  headless::HeadlessPc color;
  // No program is started here: creating the HeadlessPc is enough to make its machine the current
  // one.
  EXPECT_EQ(platform::QueryVideoMode().mode, 3);
  EXPECT_EQ(platform::QueryVideoMode().columns, 80);
  color.machine().WriteVideo(0xB000, 0, 0x0741);
  EXPECT_EQ(color.machine().ReadVideo(0xB000, 0), 0xFFFF) << "no memory there";
  color.machine().WriteVideo(0xB800, 0x7FFE, 0x0742);
  // 0x7FFE is the last word inside the 32 KiB.
  EXPECT_EQ(color.machine().ReadVideo(0xB800, 0x7FFE), 0x0742) << "32 KiB";
  color.machine().WriteVideo(0xB800, 0x8000, 0x0743);  // past the end: ignored
  EXPECT_EQ(color.machine().ReadVideo(0xB800, 0x8000), 0xFFFF);
  // The other adapter's status port reads as all ones, like memory that is not there.
  EXPECT_EQ(color.machine().ReadPort(0x3BA), 0xFF);
}

TEST(VideoMemoryTest, MonochromeAdapterIsMode7AtB000) {
  headless::HeadlessPc mono({.adapter = pc::Adapter::kMonochrome});
  EXPECT_EQ(platform::QueryVideoMode().mode, 7);
  mono.machine().WriteVideo(0xB000, 2, 0x0F41);
  EXPECT_EQ(mono.machine().CellAt(1, 2), 0x0F41);
  mono.machine().WriteVideo(0xB800, 0, 0x0F42);
  EXPECT_EQ(mono.machine().ReadVideo(0xB800, 0), 0xFFFF);
  EXPECT_EQ(mono.machine().ReadPort(0x3DA), 0xFF);
}

}  // namespace
