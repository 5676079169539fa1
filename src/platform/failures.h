/// @file
/// Numbered failures and their reports, the same on every platform.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <string_view>

namespace platform::failure {

inline constexpr int16_t kOutOfMemory = 7;
inline constexpr int16_t kFileNotFound = 53;
inline constexpr int16_t kTooManyFiles = 67;
inline constexpr int16_t kPermissionDenied = 70;
inline constexpr int16_t kDiskNotReady = 71;
inline constexpr int16_t kDiskMediaError = 72;
inline constexpr int16_t kAccessDenied = 75;
inline constexpr int16_t kPathNotFound = 76;
/// Failures of a module file once it is open.
inline constexpr int16_t kNotAModule = 200;
inline constexpr int16_t kSharedBlockMismatch = 201;
inline constexpr int16_t kModuleNotStarted = 202;
/// The window manager's fixed limits, which the system itself never reaches.
inline constexpr int16_t kTooManyWindows = 203;
inline constexpr int16_t kSaveBufferFull = 204;

/// The report's text for `number`; "Unknown failure" for numbers not listed.
std::string_view Message(int16_t number);

/// The whole report of an untrapped failure: "Failure 53: File not found",
/// led by the program's name and followed by the reason when they are given:
/// "startup: Failure 75: Path/File access error (MENUDOS.TBC is a folder)".
/// The name and the reason show their control characters escaped
/// (platform/shown_text.h). A report longer than kMostReported characters
/// is cut there.
class Report {
 public:
  static constexpr std::size_t kMostReported = 320;

  explicit Report(int16_t number, std::string_view program = {},
                  std::string_view reason = {});
  std::string_view View() const { return {text_.data(), length_}; }

 private:
  void Append(std::string_view part);
  void AppendShown(std::string_view part);
  void Put(char c);

  std::array<char, kMostReported> text_{};
  std::size_t length_ = 0;
};

}  // namespace platform::failure
