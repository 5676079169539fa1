// A control sequence (CSI) as a terminal sends it, split into its parts:
// ESC [ <prefix> <parameters separated by ; and sub-parameters by :>
// <intermediates> <final byte>.
#pragma once

#include <array>
#include <cstdint>
#include <string_view>

namespace terminal {

struct ControlSequence {
  static constexpr int kMaxParameters = 8;
  static constexpr int kMaxSubParameters = 4;

  char prefix = 0;  // '?', '>', '<', '=' or 0
  char final = 0;
  bool hasIntermediate = false;
  int count = 0;  // parameters given
  std::array<std::array<int, kMaxSubParameters>, kMaxParameters> values{};
  std::array<std::array<bool, kMaxSubParameters>, kMaxParameters> given{};

  // Parameter `index`, sub-parameter `sub`; `fallback` when left out.
  int Value(int index, int sub = 0, int fallback = 0) const;
};

// Parses the bytes after ESC [ up to and including the final byte; false
// when they are not a well-formed sequence.
bool ParseControlSequence(std::string_view body, ControlSequence& out);

}  // namespace terminal
