// A module file on DOS is a program EXEC can load: an .EXE (it starts with
// "MZ") or a .COM image (not empty, at most FF00h bytes), whatever its
// name, that declares its shared block as on Linux
// (platform/module_declaration.h).
#pragma once

#include <array>
#include <cstdint>
#include <span>
#include <string_view>

#include "platform/module_declaration.h"

namespace dos {

// Reads a module file part by part, as it comes from the disk.
class ModuleScan {
 public:
  static constexpr std::size_t kPart = 1024;

  // Where the next part is to be read.
  std::span<char, kPart> Space();
  // `count` bytes were read into Space(); 0 at the end of the file.
  void Took(std::size_t count);

  // At the end of the file: 0 when it is a program that declares the
  // shared block's layout, otherwise the failure number (not a module, or a
  // different shared block or none).
  int16_t Verdict() const;

 private:
  enum class Declared : std::uint8_t { kNothing, kSharedBlock, kOtherLayout };

  // Enough of the text read so far to hold a marker and its layout that
  // the next part completes.
  static constexpr std::size_t kCarried =
      platform::module_declaration::kLongestUndecided;

  std::array<char, kCarried + kPart> buffer_{};
  std::size_t kept_ = 0;
  std::uint32_t size_ = 0;
  std::array<char, 2> start_{};
  Declared declared_ = Declared::kNothing;
};

}  // namespace dos
