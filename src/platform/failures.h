// Numbered failures and their reports, the same on every platform.
#pragma once

#include <array>
#include <cstddef>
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

// The whole report of an untrapped failure: "Failure 53: File not found".
class Report {
 public:
  explicit Report(int16_t number);
  std::string_view View() const { return {text_.data(), length_}; }

 private:
  std::array<char, 64> text_{};
  std::size_t length_ = 0;
};

}  // namespace platform::failure
