// The check-point rule (platform.h): a trapped key pressed at any moment of
// drawing, growing, saving or restoring a window or of writing text runs
// its target once the step in progress ends, before the next one begins.
#include <gtest/gtest.h>

#include <functional>

#include "platform/pc/keys.h"
#include "platform/pc/machine.h"
#include "platform/platform.h"
#include "support/window_pc.h"

namespace startup {
namespace {

constexpr ScreenRect kWindow{6, 20, 12, 40};
constexpr int16_t kAttr = 0x1F;
constexpr int16_t kTrapStatus = 42;

struct Case {
  const char* name;
  std::function<void()> setUp;  // before the presses
  std::function<void()> steps;  // the steps pressed into
  int largestStep;              // cells of the largest of them
};

const Case kCases[] = {
    {"DrawingAFrame", [] {},
     [] { DrawFrame(kWindow, kAttr, FrameStyle::kDouble); },
     (kWindow.rows - 2) * (kWindow.cols - 2)},
    {"OpeningAWindow", [] {},
     [] {
       OpenWindow(kWindow, kAttr, FrameStyle::kSingle, Shadow::kNone,
                  Growth::kAtOnce);
     },
     kWindow.rows* kWindow.cols},
    {"GrowingAWindow", [] {},
     [] {
       OpenWindow(kWindow, kAttr, FrameStyle::kDouble, Shadow::kNone,
                  Growth::kFromCentre);
     },
     kWindow.rows* kWindow.cols},
    {"SavingUnderAShadow", [] {},
     [] {
       OpenWindow(kWindow, kAttr, FrameStyle::kSingle, Shadow::kLowerRight,
                  Growth::kAtOnce);
     },
     (kWindow.rows + 1) * (kWindow.cols + 2)},
    {"RestoringAWindow",
     [] {
       OpenWindow(kWindow, kAttr, FrameStyle::kSingle, Shadow::kNone,
                  Growth::kAtOnce);
     },
     [] { RemoveWindow(); }, kWindow.rows* kWindow.cols},
    {"WritingText",
     [] {
       OpenWindow(kWindow, kAttr, FrameStyle::kSingle, Shadow::kNone,
                  Growth::kAtOnce);
     },
     [] { PrintCentered(3, "A line of text written into the window"); }, 38},
};

pc::Nanos stepsBegin = 0;
pc::Nanos stepsEnd = 0;
pc::Nanos trapRan = 0;

pc::Nanos Now() { return pc::CurrentMachine().now(); }

// Arms the Esc trap, sets up, then takes the steps and a last check point.
std::function<void()> Body(const Case& c) {
  return [&c] {
    const int16_t trap = platform::DefineKeyTrap(0, platform::kEscScanCode);
    platform::SetKeyTrapTarget(trap, [] {
      trapRan = Now();
      platform::Exit(kTrapStatus);
    });
    c.setUp();
    stepsBegin = Now();
    c.steps();
    stepsEnd = Now();
    platform::CheckPoint();
  };
}

void PrintTo(const Case& c, std::ostream* out) { *out << c.name; }

class CheckPointTest : public testing::TestWithParam<Case> {};

TEST_P(CheckPointTest, TheTrapRunsWhenTheStepInProgressEnds) {
  const Case& c = GetParam();
  {
    WindowPc reference;
    ASSERT_EQ(reference.Run(Body(c)).kind, Kind::kReturned);
  }
  const pc::CrtTiming timing = pc::CrtTiming::Vga();
  const pc::Nanos line = timing.LinePeriodApprox();
  // One cell per line, and the vertical retraces the step spans.
  const auto blankLines =
      static_cast<int>(timing.linesPerFrame - timing.visibleLines);
  const int allowedLines =
      c.largestStep +
      (c.largestStep / static_cast<int>(timing.visibleLines) + 1) * blankLines +
      2;
  int pressed = 0;
  for (pc::Nanos at = stepsBegin; at < stepsEnd; at += line, ++pressed) {
    WindowPc w;
    w.pc.PressAt(at, pc::keys::Esc());
    w.Start(Body(c));
    const headless::Outcome outcome = w.pc.RunUntilIdle();
    ASSERT_EQ(outcome.kind, Kind::kExited)
        << "pressed " << (at - stepsBegin) / line << " of "
        << (stepsEnd - stepsBegin) / line << " lines into the steps";
    ASSERT_EQ(outcome.code, kTrapStatus);
    const auto lines =
        static_cast<int>(timing.LineAt(trapRan) - timing.LineAt(at));
    ASSERT_LE(lines, allowedLines)
        << "pressed " << (at - stepsBegin) / line << " lines into the steps";
  }
  EXPECT_GT(pressed, c.largestStep);
}

INSTANTIATE_TEST_SUITE_P(WindowSteps, CheckPointTest, testing::ValuesIn(kCases),
                         [](const auto& test) { return test.param.name; });

}  // namespace
}  // namespace startup
