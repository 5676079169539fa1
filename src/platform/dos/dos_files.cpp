/*
 * Wraps the INT 21h file functions: each call loads the registers, raises the interrupt and
 * returns AX with the carry flag, which DOS sets on failure. Names pass through one shared buffer,
 * so a path offset holds only until the next name is converted. Addresses go to DOS as offsets
 * alone, so buffers must lie in the program's own segment.
 */
#include "platform/dos/dos_files.h"

#include <algorithm>
#include <array>

#include "platform/dos/machine_access.h"

namespace dos {
namespace {

constexpr std::uint16_t kStandardOutput = 1;

std::array<char, kLongestPath> path{};

}  // namespace

std::uint32_t AsciizPath(std::string_view name) {
  // One of the 80 bytes is kept for the ending zero, so at most 79 characters of the name are
  // used.
  const std::size_t length = std::min(name.size(), kLongestPath - 1);
  std::copy_n(name.data(), length, path.data());
  path[length] = 0;
  return reinterpret_cast<std::uintptr_t>(path.data());
}

namespace {

FileResult Call(Registers& r) {
  Interrupt<0x21>(r);
  return {static_cast<std::uint16_t>(r.ax), r.carry};
}

}  // namespace

FileResult OpenForReading(std::string_view name) {
  Registers r;
  r.ax = Word(0x3D, 0x00);
  r.dx = AsciizPath(name);
  return Call(r);
}

FileResult CreateFile(std::string_view name) {
  Registers r;
  // Function 3Ch empties a file that already exists; attribute 0 makes an ordinary file.
  r.ax = Word(0x3C, 0);
  r.cx = 0;
  r.dx = AsciizPath(name);
  return Call(r);
}

namespace {

// Reads (function 3Fh) or writes (40h) the `count` bytes at `bytes`.
FileResult Transfer(std::uint8_t function, std::uint16_t handle,
                    const char* bytes, std::size_t count) {
  Registers r;
  r.ax = Word(function, 0);
  r.bx = handle;
  r.cx = static_cast<std::uint32_t>(count);
  r.dx = reinterpret_cast<std::uintptr_t>(bytes);
  // On success the value is the number of bytes moved, which can be less than `count` without a
  // failure, as at the end of the file.
  return Call(r);
}

}  // namespace

FileResult Read(std::uint16_t handle, std::span<char> into) {
  return Transfer(0x3F, handle, into.data(), into.size());
}

FileResult Write(std::uint16_t handle, std::span<const char> from) {
  return Transfer(0x40, handle, from.data(), from.size());
}

void Close(std::uint16_t handle) {
  Registers r;
  r.ax = Word(0x3E, 0);
  r.bx = handle;
  Call(r);
}

namespace {

// Moves the file position to the file's start (0) or end (2); the new
// position, in DX:AX, goes to `at`.
FileResult Seek(std::uint16_t handle, std::uint8_t from, std::uint32_t& at) {
  Registers r;
  r.ax = Word(0x42, from);
  r.bx = handle;
  Interrupt<0x21>(r);
  // DX 1 and AX 2000h give 12000h. On failure AX is an error code, so `at` then holds no position.
  at = (r.dx & 0xFFFF) << 16 | (r.ax & 0xFFFF);
  return {static_cast<std::uint16_t>(r.ax), r.carry};
}

}  // namespace

FileResult SizeOf(std::uint16_t handle, std::uint32_t& size) {
  constexpr std::uint8_t kFromStart = 0;
  constexpr std::uint8_t kFromEnd = 2;
  const FileResult atEnd = Seek(handle, kFromEnd, size);
  if (atEnd.failed) return atEnd;
  std::uint32_t start = 0;
  // The second seek makes the next Read begin at byte 0; if it fails, `size` has already been set.
  return Seek(handle, kFromStart, start);
}

void WriteStandardOutput(std::string_view text) {
  Write(kStandardOutput, std::span<const char>(text.data(), text.size()));
}

}  // namespace dos
