// Text a host function copied into a buffer of the module.
#pragma once

#include <algorithm>
#include <cstdint>
#include <span>
#include <string_view>

namespace web {

// The part of `buffer` filled by a host function that returned `length`
// (clamped to the buffer, in case the page miscounts).
inline std::string_view FilledText(std::span<const char> buffer,
                                   std::int32_t length) {
  const auto size = static_cast<std::int32_t>(buffer.size());
  return {buffer.data(),
          static_cast<std::size_t>(std::clamp<std::int32_t>(length, 0, size))};
}

}  // namespace web
