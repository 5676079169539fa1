/*
 * Polls the platform's keyboard, running check points between polls, and compares key codes byte
 * by byte.
 */
#include "prompts/key_polling.h"

#include <cstdint>

namespace startup {

namespace {

std::uint8_t Upper(char character) {
  return platform::UpperCase(static_cast<std::uint8_t>(character));
}

}  // namespace

void DiscardTypeAhead() {
  while (platform::KeyAvailable()) {
    platform::ReadKey();
    platform::CheckPoint();
  }
}

// A key already waiting is returned at once, without a check point.
platform::KeyCode WaitAndReadKey() {
  while (!platform::KeyAvailable()) platform::CheckPoint();
  return platform::ReadKey();
}

bool SameKeyIgnoringCase(const platform::KeyCode& key,
                         std::string_view accepted) {
  const std::string_view code = key.View();
  // Besides rejecting longer or shorter codes, this keeps the indexing of `accepted` below in
  // range.
  if (code.size() != accepted.size()) return false;
  for (std::size_t i = 0; i < code.size(); ++i)
    if (Upper(code[i]) != Upper(accepted[i])) return false;
  return true;
}

}  // namespace startup
