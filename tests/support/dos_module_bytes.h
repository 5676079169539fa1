// Bytes of DOS module files, for the tests of the module check.
#pragma once

#include <cstddef>
#include <cstdint>
#include <initializer_list>
#include <string>
#include <utility>

namespace test_support {

// int 20h: the end of a .COM program.
inline const std::string kComEnd = "\xCD\x20";

// An .EXE with a 32-byte header consistent with `image`, `after` appended
// past the load image, then each {offset, word} of `changes` written into
// the header.
inline std::string Exe(
    const std::string& image, const std::string& after = "",
    std::initializer_list<std::pair<int, int>> changes = {}) {
  constexpr int kHeaderBytes = 32;
  const std::size_t imageEnd = kHeaderBytes + image.size();
  std::string header(kHeaderBytes, '\0');
  auto put = [&header](int offset, std::size_t value) {
    header[static_cast<std::size_t>(offset)] = static_cast<char>(value & 0xFF);
    header[static_cast<std::size_t>(offset + 1)] =
        static_cast<char>(value >> 8 & 0xFF);
  };
  put(0x00, 'M' | 'Z' << 8);
  put(0x02, imageEnd % 512);          // bytes in the last 512-byte page
  put(0x04, (imageEnd + 511) / 512);  // pages
  put(0x08, kHeaderBytes / 16);       // header paragraphs
  put(0x18, 0x1C);                    // relocation table (empty)
  for (const auto& [offset, value] : changes)
    put(offset, static_cast<std::size_t>(value));
  return header + image + after;
}

// The same `size` bytes of noise on every run.
inline std::string RandomBytes(std::size_t size) {
  std::string bytes(size, '\0');
  std::uint32_t state = 12345;
  for (char& c : bytes) {
    state = state * 1103515245 + 12345;
    c = static_cast<char>(state >> 16);
  }
  return bytes;
}

}  // namespace test_support
