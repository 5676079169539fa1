// The lesson the next module chains on to: started with a block of the
// layout the two share (lesson_block.h), it shows the lesson's number in a
// window of the colours it was handed, waits for a key and ends. Started
// by hand, it ends at once with status 1; with a block of another size,
// with status 2.
#include <string_view>

#include "kit/kit.h"
#include "lesson_block.h"

namespace {

constexpr int16_t kNotHandedOverStatus = 1;
constexpr int16_t kOtherBlockStatus = 2;
constexpr kit::ScreenRect kWindow{10, 26, 5, 30};

constexpr std::string_view kUsageLines[] = {
    "A lesson of the course: started by the next module with the lesson's",
    "number and colours.",
    "",
};
constexpr std::string_view kVersionLines[] = {"The lesson, 1.0"};

}  // namespace

const kit::usage::ProgramUsage kProgramUsage = {
    "", kUsageLines, {}, {}, kVersionLines};

void ProgramEntry() {
  lesson_block::Block block{};
  const kit::Arrival arrival = kit::StartModuleWith(block);
  if (arrival == kit::Arrival::kNotChained)
    kit::EndModule(kNotHandedOverStatus);
  if (arrival != kit::Arrival::kHandedOver) kit::EndModule(kOtherBlockStatus);
  kit::OpenWindow(kWindow,
                  kit::ColorAttribute(block[lesson_block::kForegroundPlace],
                                      block[lesson_block::kBackgroundPlace]),
                  kit::FrameStyle::kSingle, kit::Shadow::kLowerRight,
                  kit::Growth::kFromCentre);
  kit::CheckPoint();
  kit::PrintAt(2, 10, "Lesson");
  kit::PrintAt(2, 17,
               kit::NumberText(block[lesson_block::kNumberPlace]).View());
  kit::PressAnyKeyToEnd();
  kit::EndModule(0);
}
