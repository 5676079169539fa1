/*
 * Cuts a text into lines on demand and stores none of them. LineAt finds one line and where the
 * next starts; LineCount and LineStart feed that position back into it from the text's beginning,
 * so their results agree only for the same width.
 */
#include "kit/word_wrap.h"

namespace kit {

namespace {

std::size_t SkipBlanks(std::string_view text, std::size_t at) {
  while (at < text.size() && text[at] == ' ') ++at;
  return at;
}

// The line from `start` to `end` without the blanks it ends in.
std::string_view Trimmed(std::string_view text, std::size_t start,
                         std::size_t end) {
  while (end > start && text[end - 1] == ' ') --end;
  return {text.data() + start, end - start};
}

}  // namespace

WrappedLine LineAt(std::string_view text, std::size_t start, int16_t width) {
  // At least one character per line, so that within the text `next` moves past `start` and the
  // loops below end.
  const auto fits = static_cast<std::size_t>(width > 0 ? width : 1);
  std::size_t at = start;
  std::size_t lastBlank = std::string_view::npos;
  while (at < text.size() && text[at] != '\n' && at - start < fits) {
    if (text[at] == ' ') lastBlank = at;
    ++at;
  }
  const std::string_view whole = Trimmed(text, start, at);
  if (at >= text.size()) return {whole, text.size()};
  if (text[at] == '\n') return {whole, at + 1};
  if (text[at] == ' ') return {whole, SkipBlanks(text, at)};
  // The width falls inside a word: "the cat" at width 5 gives "the" and next 4. With only blanks
  // before it, the word is cut at the width.
  if (lastBlank != std::string_view::npos &&
      Trimmed(text, start, lastBlank).size() > 0)
    return {Trimmed(text, start, lastBlank), SkipBlanks(text, lastBlank)};
  return {{text.data() + start, at - start}, at};
}

int16_t LineCount(std::string_view text, int16_t width) {
  int16_t count = 1;
  for (std::size_t at = LineAt(text, 0, width).next; at < text.size();
       at = LineAt(text, at, width).next)
    ++count;
  return count;
}

std::size_t LineStart(std::string_view text, int16_t width, int16_t line) {
  std::size_t at = 0;
  for (int16_t i = 0; i < line && at < text.size(); ++i)
    at = LineAt(text, at, width).next;
  return at;
}

}  // namespace kit
