/// @file
/// The question: a text and two to nine numbered answers in a window in the
/// middle of the screen.
#pragma once

#include <cstdint>
#include <span>
#include <string_view>

namespace kit {

struct Question {
  std::string_view text;  ///< wrapped to at most kQuestionWidth columns
  std::span<const std::string_view> answers;  ///< two to nine
  int16_t style = 5;  ///< the window's preset (OpenStyledWindow)
};

inline constexpr int16_t kQuestionWidth = 60;
inline constexpr std::string_view kAnswerRefusal =
    "Press an answer's number or first letter, or choose it with Enter.";

/// Opens the question's window, the first answer highlighted: an answer's
/// number or first letter (either case) chooses it at once, Up, Down, Home,
/// End, PgUp and PgDn move the highlight, Enter chooses it; any other key
/// beeps and shows kAnswerRefusal in the refusal window, as a key wait does.
/// Removes the window and returns the answer (1-based). Answers past the
/// ninth are left out; with fewer than two, the question is not asked and
/// 1 is returned.
int16_t Ask(const Question& question);

/// The smallest question: answers Yes and No; true for Yes.
bool AskYesNo(std::string_view text);

}  // namespace kit
