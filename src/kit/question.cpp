/*
 * Asks a question in a centred window and waits until an answer is chosen. WindowFor measures the
 * wrapped text and the answers, Ask prints the text line by line, and a numbered ChoiceList shows
 * the answers below it. Each key is tried first as a choice and only then as a move of the
 * highlight. The loop has no way out without an answer.
 */
#include "kit/question.h"

#include <algorithm>

#include "kit/choice_list.h"
#include "kit/word_wrap.h"
#include "platform/platform.h"
#include "prompts/key_polling.h"
#include "prompts/refusal_window.h"
#include "windows/windows.h"

namespace kit {

namespace {

constexpr std::size_t kMaxAnswers = 9;
constexpr int16_t kMargin = 2;
constexpr std::size_t kWidestWindow = platform::kScreenColumns - 2;
// An answer's row: a blank, its number, a blank, the answer.
constexpr int16_t kAnswerIndent = 3;
constexpr std::string_view kYesNo[] = {"Yes", "No"};

// The window that fits the question: its wrapped text, a blank row, the
// answers, all within the margins, in the middle of the screen.
startup::ScreenRect WindowFor(std::string_view text,
                              std::span<const std::string_view> answers,
                              int16_t textLines) {
  // Wraps the text just as Ask does when printing, so the widest line measured is the widest one
  // shown.
  std::size_t widest = 0;
  for (std::size_t at = 0; at < text.size();) {
    const WrappedLine line = LineAt(text, at, kQuestionWidth);
    widest = std::max(widest, line.text.size());
    at = line.next;
  }
  for (const std::string_view answer : answers)
    widest = std::max(widest, answer.size() + kAnswerIndent);
  // Longer answers are cut at the screen's edge, less a column each side.
  const auto cols = static_cast<int16_t>(
      std::min<std::size_t>(widest + 2 * kMargin, kWidestWindow));
  // The 3 stands for the two frame lines and the blank row: two lines of text and three answers
  // take 8 rows.
  const auto rows = static_cast<int16_t>(textLines + 3 + answers.size());
  // Coordinates count from 1, hence the + 1: 8 rows on a 25-row screen start at row 9 and end at
  // row 16.
  return {static_cast<int16_t>((platform::kScreenRows - rows) / 2 + 1),
          static_cast<int16_t>((platform::kScreenColumns - cols) / 2 + 1), rows,
          cols};
}

}  // namespace

int16_t Ask(const Question& question) {
  const std::span<const std::string_view> answers =
      question.answers.first(std::min(question.answers.size(), kMaxAnswers));
  // Returns before a window is opened, so there is none to remove.
  if (answers.size() < 2) return 1;
  const int16_t textLines = LineCount(question.text, kQuestionWidth);
  const startup::ScreenRect w = WindowFor(question.text, answers, textLines);
  startup::OpenStyledWindow(w, question.style);
  std::size_t at = 0;
  for (int16_t row = 1; row <= textLines; ++row) {
    platform::CheckPoint();
    const WrappedLine line = LineAt(question.text, at, kQuestionWidth);
    startup::PrintAt(row, kMargin, line.text);
    at = line.next;
  }
  // The text ends at w.top + textLines and a blank row follows, so the answers start one row
  // further down. The area is the whole inside of the frame; the blank before each number puts the
  // number in column 2, in line with the text.
  ChoiceList list(answers,
                  {static_cast<int16_t>(w.top + textLines + 2),
                   static_cast<int16_t>(w.left + kMargin - 1),
                   static_cast<int16_t>(answers.size()),
                   static_cast<int16_t>(w.cols - 2 * kMargin + 2)},
                  startup::TopWindow().attr, 0, /*numbered=*/true);
  list.Draw();
  startup::DiscardTypeAhead();
  for (;;) {
    platform::CheckPoint();
    const Key key = ReadNamedKey();
    int16_t chosen = ChoiceList::kNone;
    // A digit in range wins over a first letter: with three answers, '3' gives item 2. A higher
    // digit falls through to the search by first character.
    if (key.character >= '1' &&
        key.character < '1' + static_cast<int>(answers.size()))
      chosen = static_cast<int16_t>(key.character - '1');
    else if (key == key::kEnter)
      chosen = list.Current();
    else
      chosen = list.ItemStartingWith(key);
    if (chosen != ChoiceList::kNone) {
      platform::CheckPoint();
      startup::RemoveWindow();
      return static_cast<int16_t>(chosen + 1);
    }
    // A first letter has already chosen its answer above, so the list gets just the keys that
    // chose nothing.
    const ChoiceList::Move move = list.Handle(key);
    if (move == ChoiceList::Move::kNotAMove)
      startup::ShowRefusalWindow(kAnswerRefusal);
    else if (move == ChoiceList::Move::kStayed)
      startup::Beep();
  }
}

bool AskYesNo(std::string_view text) {
  // Yes stands first in kYesNo, so its answer number is 1.
  return Ask({.text = text, .answers = kYesNo}) == 1;
}

}  // namespace kit
