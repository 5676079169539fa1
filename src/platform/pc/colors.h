// The 16 colours of a colour text mode as the PC's adapter shows them, in
// PC order (attribute bits 0-3 for the foreground, 4-6 for the background).
#pragma once

#include <array>
#include <cstdint>

namespace pc {

// A text attribute's bits: the foreground colour, the background colour,
// and blink (or, where the adapter is set so, a bright background).
inline constexpr std::uint8_t kForegroundBits = 0x0F;
inline constexpr std::uint8_t kBackgroundBits = 0x70;
inline constexpr std::uint8_t kBlinkBit = 0x80;

struct Rgb {
  int red, green, blue;
};

inline constexpr std::array<Rgb, 16> kTextColors = {{
    {0x00, 0x00, 0x00},
    {0x00, 0x00, 0xAA},
    {0x00, 0xAA, 0x00},
    {0x00, 0xAA, 0xAA},
    {0xAA, 0x00, 0x00},
    {0xAA, 0x00, 0xAA},
    {0xAA, 0x55, 0x00},
    {0xAA, 0xAA, 0xAA},
    {0x55, 0x55, 0x55},
    {0x55, 0x55, 0xFF},
    {0x55, 0xFF, 0x55},
    {0x55, 0xFF, 0xFF},
    {0xFF, 0x55, 0x55},
    {0xFF, 0x55, 0xFF},
    {0xFF, 0xFF, 0x55},
    {0xFF, 0xFF, 0xFF},
}};

}  // namespace pc
