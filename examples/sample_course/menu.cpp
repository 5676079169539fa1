// The sample course's menu, the module the start-up module hands over to:
// its lessons in a menu that opens at the block's MenuStartItem; a lesson
// chosen is chained to with the block as it arrived. Leaving the course
// (its item or Esc), once confirmed, ends with a clean screen. Started by hand,
// it ends at once with status 1.
#include <string_view>

#include "course.h"
#include "kit/kit.h"

namespace {

constexpr int16_t kNotHandedOverStatus = 1;
constexpr kit::Menu kMenu{{8, 26, 6, 28}, course::kMenuItems, "The course"};
constexpr std::string_view kMenuHelp =
    "\x18\x19 Move  Enter Choose  Esc Leave the course";
constexpr std::string_view kLeave = "Leave the course?";
constexpr std::string_view kMissingLesson = "That lesson is not on this disk.";

constexpr std::string_view kUsageLines[] = {
    "The sample course's menu: started by the start-up module's hand-over,",
    "it lists the lessons.",
    "",
};
constexpr std::string_view kVersionLines[] = {"The sample course, 1.0"};

}  // namespace

const kit::usage::ProgramUsage kProgramUsage = {
    "", kUsageLines, {}, {}, kVersionLines};

void ProgramEntry() {
  const kit::HandOver handOver = kit::StartModule();
  if (handOver.arrival != kit::Arrival::kHandedOver)
    kit::EndModule(kNotHandedOverStatus);
  int16_t start = handOver.block[kit::kMenuStartItemPlace];
  for (;;) {
    int16_t chosen = kit::kNoChoice;
    {
      const kit::HelpLine help(kMenuHelp);
      chosen = kit::RunMenu(kMenu, start);
    }
    if (chosen == kit::kNoChoice ||
        chosen > static_cast<int16_t>(course::kLessons.size())) {
      if (kit::AskYesNo(kLeave)) kit::EndModule(0);
      if (chosen != kit::kNoChoice) start = chosen;
      continue;
    }
    kit::ChainTo(course::kLessons[chosen - 1].file, handOver.block);
    kit::ShowRefusalWindow(kMissingLesson);
  }
}
