// The blanks that separate the words of a command line.
#pragma once

#include <algorithm>
#include <string_view>

namespace platform {

inline constexpr std::string_view kBlanks = " \t";

constexpr std::string_view WithoutLeadingBlanks(std::string_view text) {
  text.remove_prefix(std::min(text.find_first_not_of(kBlanks), text.size()));
  return text;
}

}  // namespace platform
