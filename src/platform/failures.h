// Numbered failures and their reports, the same on every platform.
#pragma once

#include <cstdint>
#include <string_view>

namespace platform::failure {

inline constexpr int16_t kOutOfMemory = 7;
inline constexpr int16_t kFileNotFound = 53;
inline constexpr int16_t kTooManyFiles = 67;
inline constexpr int16_t kDiskNotReady = 71;
inline constexpr int16_t kDiskMediaError = 72;
inline constexpr int16_t kAccessDenied = 75;
inline constexpr int16_t kPathNotFound = 76;
// Failures of a module file once it is open.
inline constexpr int16_t kNotAModule = 200;
inline constexpr int16_t kSharedBlockMismatch = 201;
inline constexpr int16_t kModuleNotStarted = 202;
// The window manager's fixed limits, which the system itself never reaches.
inline constexpr int16_t kTooManyWindows = 203;
inline constexpr int16_t kSaveBufferFull = 204;

// The report's text for `number`; "Unknown failure" for numbers not listed.
std::string_view Message(int16_t number);

}  // namespace platform::failure
