/*
 * Runs one lesson from its number to the chain back to the menu. The number picks an entry of
 * kLessons, whose text, optional typing exercise and question are shown in turn; the answer passes
 * from the question to the verdict window. The block received at the start is kept throughout,
 * because it goes back to the menu with one place changed.
 */
#include "lesson.h"

#include <array>
#include <string_view>

#include "course.h"
#include "kit/kit.h"

namespace course {

namespace {

constexpr int16_t kNotHandedOverStatus = 1;
constexpr kit::ScreenRect kTextWindow{4, 11, 10, 60};
constexpr kit::ScreenRect kVerdictWindow{10, 21, 5, 40};
constexpr kit::ScreenRect kTryWindow{9, 16, 7, 50};
constexpr std::string_view kTryPrompt =
    "Try it: type your name, then press Enter.";
constexpr std::string_view kTryHelp =
    "Letters Type  Backspace Take back  Enter Done  Esc Skip";
constexpr std::string_view kGreeting = "Hello, ";
constexpr int16_t kNameLength = 20;
// Either key ends the text and leads on to the question; RunLesson doesn't look at which one it
// was.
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

// A line typed in the text field, greeted back.
void TryTheKeyboard() {
  const kit::HelpLine help(kTryHelp);
  kit::OpenStyledWindow(kTryWindow, kVerdictStyle);
  kit::CheckPoint();
  kit::PrintAt(1, 2, kTryPrompt);
  std::array<char, kNameLength> name{};
  // A length of zero or less skips the greeting and its key wait, and the window is removed at
  // once. The length also bounds the text printed from name, so no terminating zero is relied on.
  const int16_t length = kit::ReadField(3, 2, name);
  if (length > 0) {
    kit::CheckPoint();
    kit::PrintAt(5, 2, kGreeting);
    kit::CheckPoint();
    // The greeting's 7 characters start at column 2, so the name starts at 9; a name of 5 puts the
    // full stop at 14, and the longest, 20, at 29.
    const auto nameEnd = static_cast<int16_t>(2 + kGreeting.size() + length);
    kit::PrintAt(5, static_cast<int16_t>(2 + kGreeting.size()),
                 {name.data(), static_cast<std::size_t>(length)});
    kit::CheckPoint();
    kit::PrintAt(5, nameEnd, ".");
    kit::PressSpaceToGoOn();
  }
  kit::RemoveWindow();
}

// Expects a 1-based answer. Anything other than rightAnswer, including a value that stands for no
// choice, gets the "Not quite" text with the right answer.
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
  // The number indexes the table unchecked, so callers must pass 1 to kLessons.size().
  const Lesson& lesson = kLessons[number - 1];
  {
    const kit::HelpLine help(kTextHelp);
    kit::ViewText(
        {.window = kTextWindow, .text = lesson.text, .title = lesson.title},
        kEndKeys);
  }
  if (lesson.triesTheKeyboard) TryTheKeyboard();
  int16_t answer = 0;
  {
    const kit::HelpLine help(kQuestionHelp);
    answer = kit::Ask({.text = lesson.question, .answers = lesson.answers});
  }
  ShowVerdict(lesson, answer);
  // The next lesson becomes the menu's start item. After lesson 3 this is 4, the "Leave the
  // course" item, so the value stays within the menu.
  handOver.block[kit::kMenuStartItemPlace] = static_cast<int16_t>(number + 1);
  // ChainTo returns only when the chain failed, and its failure code then goes to Fail.
  kit::Fail(kit::ChainTo(kMenuFile, handOver.block));
}

}  // namespace course

// Every lesson's usage text, the same.
const kit::usage::ProgramUsage kProgramUsage = {
    "", course::kUsageLines, {}, {}, course::kVersionLines};
