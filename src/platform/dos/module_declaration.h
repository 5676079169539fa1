// A module file on DOS is a program by its own header, which declares its
// shared block as on Linux (platform/module_declaration.h):
// - an .EXE: "MZ" and a header consistent with the file (page counts,
//   header size, relocation table and entry point inside it, the load image
//   inside the file and no larger than conventional memory), with the
//   declaration inside the load image;
// - a .COM image (at most FF00h bytes) that starts with the module
//   signature: a short jump (EBh, n) over the n bytes that follow, which are
//   the declaration.
// Anything else is not a module. The scan reads no further than the load
// image, and stops at the declaration.
#pragma once

#include <algorithm>
#include <array>
#include <cstdint>
#include <span>
#include <string_view>

#include "platform/module_declaration.h"

namespace dos {

inline constexpr std::uint8_t kShortJump = 0xEB;

// The signature a .COM module built on this platform starts with, for its
// declaration (module_declaration::DeclarationOf).
template <std::size_t N>
constexpr std::array<char, 2 + N> ComSignature(
    const std::array<char, N>& declaration) {
  static_assert(N <= 0x7F, "a short jump leaps over the declaration");
  std::array<char, 2 + N> signature{};
  signature[0] = static_cast<char>(kShortJump);
  signature[1] = static_cast<char>(N);
  std::copy(declaration.begin(), declaration.end(), signature.begin() + 2);
  return signature;
}

// Reads a module file part by part from its start, as it comes from the
// disk, until the verdict is known.
class ModuleScan {
 public:
  static constexpr std::size_t kPart = 1024;

  // A scan for a module that declares `layout`.
  ModuleScan(std::uint32_t fileSize, std::string_view layout)
      : fileSize_(fileSize), layout_(layout) {}

  // Where the next part is to be read, as long as it is to be: never past
  // what the module can be, and empty once the verdict is known.
  std::span<char> Space();
  // `count` bytes were read into Space(); 0 at the end of the file.
  void Took(std::size_t count);

  bool Decided() const { return stage_ == Stage::kDecided; }
  // Once decided: 0 for a program that declares the layout, otherwise the
  // failure number (not a module, or a different shared block or none).
  int16_t verdict() const { return verdict_; }

 private:
  enum class Stage : std::uint8_t { kHeader, kImage, kDecided };

  // The most bytes a short jump leaps forward.
  static constexpr std::size_t kLongestJump = 0x7F;
  // The header's bytes: an .EXE's formatted header, or the short jump of a
  // .COM signature and the longest declaration it can jump over.
  static constexpr std::size_t kHeaderBytes = 2 + kLongestJump;
  // Enough of the image read so far to hold a marker and its layout that
  // the next part completes.
  static constexpr std::size_t kCarried =
      platform::module_declaration::kLongestUndecided;

  std::uint32_t Limit() const;
  void ReadHeader(std::string_view header);
  void ReadExeHeader(std::string_view header);
  void ReadComSignature(std::string_view header);
  // `count` bytes at `bytes`, from the file offset `at`; only those inside
  // the load image are searched.
  void Search(std::uint32_t at, const char* bytes, std::size_t count,
              bool atEnd);
  void Decide(int16_t verdict);
  int16_t VerdictFor(std::string_view layout) const;

  std::array<char, std::max(kHeaderBytes, kCarried) + kPart> buffer_{};
  std::size_t kept_ = 0;
  std::uint32_t fileSize_;
  std::string_view layout_;
  std::uint32_t offset_ = 0;
  std::uint32_t imageStart_ = 0;
  std::uint32_t imageEnd_ = 0;
  Stage stage_ = Stage::kHeader;
  int16_t verdict_ = 0;
};

}  // namespace dos
