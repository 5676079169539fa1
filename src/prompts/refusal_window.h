/// @file
/// The answer to a wrong key: a beep and a full-width window at the bottom
/// of the screen with `message`, until the space bar is pressed.
#pragma once

#include <string_view>

namespace startup {

/// The refusal's beep: it starts and plays on while the caller goes on.
void Beep();

void ShowRefusalWindow(std::string_view message);

}  // namespace startup
