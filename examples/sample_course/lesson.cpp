#include "lesson.h"

#include <string_view>

#include "course.h"
#include "kit/kit.h"

namespace course {

namespace {

constexpr int16_t kNotHandedOverStatus = 1;
constexpr kit::ScreenRect kTextWindow{4, 11, 10, 60};
constexpr kit::ScreenRect kVerdictWindow{10, 21, 5, 40};
constexpr kit::Key kEndKeys[] = {kit::key::kEnter, kit::key::kEscape};
constexpr std::string_view kTextHelp =
    "\x18\x19 PgUp PgDn Home End Scroll  Enter To the question";
constexpr std::string_view kQuestionHelp =
    "1-3 or a letter Answer  \x18\x19 Move  Enter Choose";
constexpr std::string_view kRight = "Right.";
constexpr std::string_view kWrong = "Not quite. The answer is:";
// Preset 2: a double frame, LightColor on WindowBackColor.
constexpr int16_t kVerdictStyle = 2;

constexpr std::string_view kUsageLines[] = {
    "A lesson of the sample course: started by the course's menu.",
    "",
};
constexpr std::string_view kVersionLines[] = {"The sample course, 1.0"};

void ShowVerdict(const Lesson& lesson, int16_t answer) {
  kit::OpenStyledWindow(kVerdictWindow, kVerdictStyle);
  kit::CheckPoint();
  if (answer == lesson.rightAnswer) {
    kit::PrintCentered(2, kRight);
  } else {
    kit::PrintCentered(1, kWrong);
    kit::CheckPoint();
    kit::PrintCentered(2, lesson.answers[lesson.rightAnswer - 1]);
  }
  kit::PressSpaceToGoOn();
  kit::RemoveWindow();
}

}  // namespace

void RunLesson(int16_t number) {
  kit::HandOver handOver = kit::StartModule();
  if (handOver.arrival != kit::Arrival::kHandedOver)
    kit::EndModule(kNotHandedOverStatus);
  const Lesson& lesson = kLessons[number - 1];
  {
    const kit::HelpLine help(kTextHelp);
    kit::ViewText(
        {.window = kTextWindow, .text = lesson.text, .title = lesson.title},
        kEndKeys);
  }
  int16_t answer = 0;
  {
    const kit::HelpLine help(kQuestionHelp);
    answer = kit::Ask({.text = lesson.question, .answers = lesson.answers});
  }
  ShowVerdict(lesson, answer);
  handOver.block[kit::kMenuStartItemPlace] = static_cast<int16_t>(number + 1);
  kit::Fail(kit::ChainTo(kMenuFile, handOver.block));
}

}  // namespace course

// Every lesson's usage text, the same.
const kit::usage::ProgramUsage kProgramUsage = {
    "", course::kUsageLines, {}, {}, course::kVersionLines};
