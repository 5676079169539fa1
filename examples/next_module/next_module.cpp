// The smallest complete module on the kit: a window in the colours the
// start-up module handed over, with the twelve values it received, a key
// wait, then the chain on to the lesson with a block of their own
// (lesson_block.h); without the lesson's file, a clean end. Started by
// hand, it ends at once with status 1.
#include <string_view>

#include "kit/kit.h"
#include "lesson_block.h"

namespace {

constexpr int16_t kNotHandedOverStatus = 1;
// Preset 2: a double frame, LightColor on WindowBackColor.
constexpr int16_t kWindowStyle = 2;
constexpr kit::ScreenRect kWindow{9, 11, 6, 60};

constexpr std::string_view kUsageLines[] = {
    "The course's next module: started by the start-up module's hand-over,",
    "it shows what it received.",
    "",
};
constexpr std::string_view kVersionLines[] = {"The next module, 1.0"};

}  // namespace

const kit::usage::ProgramUsage kProgramUsage = {
    "", kUsageLines, {}, {}, kVersionLines};

void ProgramEntry() {
  const kit::HandOver handOver = kit::StartModule();
  if (handOver.arrival != kit::Arrival::kHandedOver)
    kit::EndModule(kNotHandedOverStatus);
  kit::OpenStyledWindow(kWindow, kWindowStyle);
  kit::CheckPoint();
  kit::PrintCentered(1, "The course's next module");
  kit::PrintAt(3, 2, "Handed over:");
  int16_t col = 15;
  for (const int16_t value : handOver.block) {
    kit::CheckPoint();
    const kit::NumberText number(value);
    kit::PrintAt(3, col, number.View());
    col = static_cast<int16_t>(col + number.View().size() + 1);
  }
  kit::PressSpaceToGoOn();
  // Lesson 3, in the window's colours.
  const lesson_block::Block lesson{3, kit::palette.LightColor,
                                   kit::palette.WindowBackColor};
  kit::ChainTo(lesson_block::kLessonFile, lesson_block::kLayout, lesson);
  kit::EndModule(0);
}
