// A text cut into lines of a width, at word boundaries: a line ends at a
// line end ('\n'), before the word that would pass the width, or, for a
// word longer than the width, at the width. The blanks a line breaks at
// belong to no line.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string_view>

namespace kit {

struct WrappedLine {
  std::string_view text;
  std::size_t next;  // where the next line starts; text's size at the end
};

// The line that starts at `start`.
WrappedLine LineAt(std::string_view text, std::size_t start, int16_t width);

// How many lines the text has (an empty text one, an empty line).
int16_t LineCount(std::string_view text, int16_t width);

// Where line `line` (0-based) starts.
std::size_t LineStart(std::string_view text, int16_t width, int16_t line);

}  // namespace kit
