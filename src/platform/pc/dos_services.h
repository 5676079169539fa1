// The DOS services of the emulated PC, apart from its hardware: the
// program's command line, whether failures are trapped, and the reason
// noted with the latest failure, for its report.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace pc {

class DosServices {
 public:
  explicit DosServices(std::string commandLine);

  const std::string& commandLine() const { return commandLine_; }

  bool trappingFailures() const { return trappingFailures_; }
  void SetTrappingFailures(bool on) { trappingFailures_ = on; }

  // The reason of the latest failure a service met, kept for the report
  // when the program hands that number on to Fail, as DOS keeps extended
  // error information; empty for any other number.
  void NoteFailure(int16_t number, std::string reason);
  std::string_view FailureReason(int16_t number) const;

 private:
  std::string commandLine_;
  bool trappingFailures_ = false;
  int16_t notedFailure_ = 0;
  std::string notedReason_;
};

}  // namespace pc
