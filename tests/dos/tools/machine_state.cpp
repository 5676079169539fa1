// STATE.COM: writes what a program must leave as it found it to the file
// named on its command line: the vectors the start-up program hooks and
// must restore itself, the cursor shape and the speaker bits, as one line
// of text.
#include <array>
#include <cstdint>
#include <string_view>

#include "platform/dos/command_tail.h"
#include "platform/dos/dos_files.h"
#include "platform/dos/machine_access.h"

namespace {

// DOS itself puts back INT 23h and 24h when a program ends; these three
// are the program's to restore.
constexpr std::array<std::uint8_t, 3> kVectors{0x09, 0x1B, 0x1C};

std::array<char, 256> line{};
std::size_t length = 0;

void Append(std::string_view text) {
  for (const char c : text) line[length++] = c;
}

void AppendHex(std::uint32_t value, int digits) {
  constexpr char kDigits[] = "0123456789ABCDEF";
  for (int shift = (digits - 1) * 4; shift >= 0; shift -= 4)
    line[length++] = kDigits[(value >> shift) & 0xF];
}

}  // namespace

extern "C" [[noreturn]] void DosMain() {
  dos::ReadCommandTail();
  for (const std::uint8_t vector : kVectors) {
    const std::uint32_t address =
        dos::PeekDword(0, static_cast<std::uint16_t>(vector * 4));
    Append("INT");
    AppendHex(vector, 2);
    Append("=");
    AppendHex(address >> 16, 4);
    Append(":");
    AppendHex(address & 0xFFFF, 4);
    Append(" ");
  }
  dos::Registers r;
  r.ax = dos::Word(0x03, 0);
  dos::Interrupt<0x10>(r);
  Append("CURSOR=");
  AppendHex(r.cx & 0xFFFF, 4);
  Append(" SPEAKER=");
  AppendHex(dos::InPort(0x61) & 0x03, 1);
  Append("\r\n");
  const dos::FileResult file = dos::CreateFile(dos::CommandTail());
  if (!file.failed) {
    dos::Write(file.value, std::span<const char>(line.data(), length));
    dos::Close(file.value);
  }
  r = dos::Registers{};
  r.ax = dos::Word(0x4C, file.failed ? 1 : 0);
  dos::Interrupt<0x21>(r);
  for (;;) {
  }
}
