// POLLS.COM: counts the key polls (platform::KeyAvailable) made during ten
// timer ticks while no key waits, and writes the count to the file named
// on its command line. A poll that halts until the next interrupt makes
// about one a tick; a poll that spins makes thousands.
#include <span>

#include "platform/dos/command_tail.h"
#include "platform/dos/dos_files.h"
#include "platform/dos/machine_access.h"
#include "platform/number_text.h"
#include "platform/platform.h"

namespace {

constexpr int kTicks = 10;

std::uint16_t TickCount() { return dos::PeekWord(0x40, 0x6C); }

int16_t PollsDuringTicks() {
  std::uint16_t last = TickCount();
  while (TickCount() == last) {
  }
  last = TickCount();
  int16_t polls = 0;
  for (int ticks = 0; ticks < kTicks; ++polls) {
    platform::KeyAvailable();
    const std::uint16_t now = TickCount();
    if (now != last) ++ticks;
    last = now;
    if (polls == INT16_MAX) break;
  }
  return polls;
}

}  // namespace

extern "C" [[noreturn]] void DosMain() {
  dos::ReadCommandTail();
  const platform::NumberText count(PollsDuringTicks());
  const dos::FileResult file = dos::CreateFile(dos::CommandTail());
  if (!file.failed) {
    dos::Write(file.value,
               std::span<const char>(count.View().data(), count.View().size()));
    dos::Close(file.value);
  }
  dos::Registers r;
  r.ax = dos::Word(0x4C, 0);
  dos::Interrupt<0x21>(r);
  for (;;) {
  }
}
