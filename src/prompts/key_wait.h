/// @file
/// The keyboard prompts: the wait for the space bar, the wait for any key,
/// and the wait for one given key with its refusal window.
#pragma once

#include <string_view>

namespace startup {

inline constexpr std::string_view kContinuePrompt = "<Press [SPACE] To Go On>";
inline constexpr std::string_view kRefusalPrompt =
    "Press <SPACE> to try again.";
inline constexpr std::string_view kEndPrompt = "Press any key to end.";

/// Writes the kContinuePrompt on the top window's bottom frame line and
/// waits for the space bar.
void PressSpaceToGoOn();

/// Returns when the space bar is pressed; keys typed before are thrown away.
void WaitForSpaceBar();

/// Writes the kEndPrompt on the top window's bottom frame line and waits
/// for any key.
void PressAnyKeyToEnd();

/// Returns when a key is pressed; keys typed before are thrown away.
void WaitForAnyKey();

/// Returns once the key `accepted` (compared without regard to case) is
/// pressed; any other key beeps and shows `message` in the refusal window.
void WaitForKey(std::string_view accepted, std::string_view message);

}  // namespace startup
