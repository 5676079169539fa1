// Polling the keyboard for the key waits, with a check point in every pass
// so that a trapped key is acted on while they wait.
#pragma once

#include <string_view>

#include "platform/platform.h"

namespace startup {

// Reads and throws away every key typed in advance.
void DiscardTypeAhead();

// Polls until a key is waiting, then reads it.
platform::KeyCode WaitAndReadKey();

// Whether the whole key code equals `accepted`, both in upper case.
bool SameKeyIgnoringCase(const platform::KeyCode& key,
                         std::string_view accepted);

}  // namespace startup
