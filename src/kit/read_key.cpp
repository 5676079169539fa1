/*
 * Turns key codes into Key values: two bytes starting with 0 make an extended key, an empty code
 * gives a Key of zeros, and other codes keep their first byte.
 */
#include "kit/keys.h"
#include "prompts/key_polling.h"

namespace kit {

Key KeyFrom(const platform::KeyCode& code) {
  if (code.length == 0) return {};
  const auto first = static_cast<std::uint8_t>(code.bytes[0]);
  if (first == 0 && code.length == 2)
    return {0, static_cast<std::uint8_t>(code.bytes[1])};
  return {first, 0};
}

Key ReadNamedKey() { return KeyFrom(startup::WaitAndReadKey()); }

// Extended keys all have character 0, so the scan codes must be compared too.
bool SameKeyIgnoringCase(Key a, Key b) {
  return a.scanCode == b.scanCode &&
         platform::UpperCase(a.character) == platform::UpperCase(b.character);
}

}  // namespace kit
