// The DOS file services the platform uses (INT 21h), and the standard
// output for the failure report.
#pragma once

#include <cstddef>
#include <cstdint>
#include <span>
#include <string_view>

namespace dos {

// The longest path DOS takes, its ending zero included.
inline constexpr std::size_t kLongestPath = 80;

struct FileResult {
  std::uint16_t value =
      0;  // handle or byte count; the DOS error code on failure
  bool failed = false;
};

// `name` is copied and ended with a zero byte for DOS.
FileResult OpenForReading(std::string_view name);
FileResult CreateFile(std::string_view name);
FileResult Read(std::uint16_t handle, std::span<char> into);
FileResult Write(std::uint16_t handle, std::span<const char> from);
void Close(std::uint16_t handle);
// The size of the open file in `size`; the file position is left at its
// start.
FileResult SizeOf(std::uint16_t handle, std::uint32_t& size);

void WriteStandardOutput(std::string_view text);

// `name` ended with a zero byte, in a buffer the next call reuses; the
// result is its offset in the program's segment.
std::uint32_t AsciizPath(std::string_view name);

}  // namespace dos
