/// @file
/// The PC's extended keys: a key read returns character 0 and one of these
/// scan codes for each.
#pragma once

#include <cstdint>

namespace platform {

// clang-format off
enum class ExtendedKey : std::uint8_t {
  kF1 = 0x3B, kF2, kF3, kF4, kF5, kF6, kF7, kF8, kF9, kF10,
  kHome = 0x47, kUp = 0x48, kPageUp = 0x49, kLeft = 0x4B, kRight = 0x4D,
  kEnd = 0x4F, kDown = 0x50, kPageDown = 0x51, kInsert = 0x52, kDelete = 0x53,
  kF11 = 0x85, kF12 = 0x86,
};
// clang-format on

}  // namespace platform
