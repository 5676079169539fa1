// The lesson the next module chains on to: started with a block of the
// layout the two share (lesson_block.h), it shows the lesson's number in a
// window of the colours it was handed, waits for a key and ends. Started
// by hand, it ends at once with status 1; with a block of another size,
// with status 2.
#include <string_view>

#include "kit/kit.h"
#include "lesson_block.h"
#include "platform/number_text.h"
#include "platform/usage.h"

namespace {

constexpr int16_t kNotHandedOverStatus = 1;
constexpr int16_t kOtherBlockStatus = 2;
constexpr startup::ScreenRect kWindow{10, 26, 5, 30};

constexpr std::string_view kUsageLines[] = {
    "A lesson of the course: started by the next module with the lesson's",
    "number and colours.",
    "",
};
constexpr std::string_view kVersionLines[] = {"The lesson, 1.0"};

}  // namespace

const platform::usage::ProgramUsage kProgramUsage = {
    "", kUsageLines, {}, {}, kVersionLines};

void ProgramEntry() {
  lesson_block::Block block{};
  const kit::Arrival arrival = kit::StartModuleWith(block);
  if (arrival == kit::Arrival::kNotChained)
    kit::EndModule(kNotHandedOverStatus);
  if (arrival != kit::Arrival::kHandedOver) kit::EndModule(kOtherBlockStatus);
  startup::OpenWindow(
      kWindow,
      startup::ColorAttribute(block[lesson_block::kForegroundPlace],
                              block[lesson_block::kBackgroundPlace]),
      startup::FrameStyle::kSingle, startup::Shadow::kLowerRight,
      startup::Growth::kFromCentre);
  platform::CheckPoint();
  startup::PrintAt(2, 10, "Lesson");
  startup::PrintAt(
      2, 17, platform::NumberText(block[lesson_block::kNumberPlace]).View());
  startup::PressAnyKeyToEnd();
  kit::EndModule(0);
}
