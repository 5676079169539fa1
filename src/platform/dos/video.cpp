// The direct-video operations on the real adapter.
#include "platform/dos/machine_access.h"
#include "platform/platform.h"

namespace platform {

VideoMode QueryVideoMode() {
  dos::Registers r;
  // Function 0Fh of the video BIOS returns the mode in AL and the number of text columns in AH.
  r.ax = dos::Word(0x0F, 0);
  dos::Interrupt<0x10>(r);
  // Bit 7 only records that the mode was set without clearing the screen, so 83h is reported as
  // mode 3.
  return {static_cast<std::uint8_t>(r.ax & 0x7F),
          static_cast<std::uint8_t>(r.ax >> 8)};
}

std::uint16_t ReadVideoWord(std::uint16_t segment, std::uint16_t offset) {
  return dos::PeekWord(segment, offset);
}

void WriteVideoWord(std::uint16_t segment, std::uint16_t offset,
                    std::uint16_t word) {
  dos::PokeWord(segment, offset, word);
}

std::uint8_t ReadPort(std::uint16_t port) { return dos::InPort(port); }
void DisableInterrupts() { dos::Cli(); }
void EnableInterrupts() { dos::Sti(); }

// DOS shows the screen as it is.
void NoteWindow(WindowChange /*change*/, const ScreenRect& /*window*/) {}

}  // namespace platform
