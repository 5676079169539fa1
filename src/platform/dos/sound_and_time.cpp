// Tones and timed waits on the BIOS timer tick at 0040:006C.
#include "platform/dos/sound_and_time.h"

#include "platform/dos/interrupt_handlers.h"
#include "platform/dos/machine_access.h"
#include "platform/dos/test_hooks.h"
#include "platform/platform.h"
#include "platform/ticks.h"

namespace dos {
namespace {

constexpr std::uint16_t kTimerCommandPort = 0x43;
constexpr std::uint16_t kChannel2Port = 0x42;
constexpr std::uint16_t kSpeakerPort = 0x61;
constexpr std::uint8_t kChannel2SquareWave = 0xB6;
constexpr std::uint8_t kSpeakerOnBits = 0x03;

volatile int16_t toneTicksLeft = 0;

std::uint16_t TickCount() { return PeekWord(0x40, 0x6C); }

// Waits until the tick count differs from `last`, which becomes the count.
void AwaitTickChange(std::uint16_t& last) {
  for (;;) {
    const std::uint16_t now = TickCount();
    if (now != last) {
      last = now;
      return;
    }
    asm volatile("hlt");
  }
}

}  // namespace

void SpeakerOff() {
  toneTicksLeft = 0;
  OutPort(kSpeakerPort, InPort(kSpeakerPort) & ~kSpeakerOnBits);
}

}  // namespace dos

extern "C" bool OnTimerInterrupt() {
  const int16_t left = dos::toneTicksLeft;
  if (left <= 0) return false;
  dos::toneTicksLeft = static_cast<int16_t>(left - 1);
  if (left == 1) dos::SpeakerOff();
  return false;
}

namespace platform {

void Tone(int16_t hertz, int16_t ticks) {
  if (hertz <= 0 || ticks <= 0) return;
  std::uint32_t divisor =
      platform::kTimerHertz / static_cast<std::uint32_t>(hertz);
  if (divisor > 0xFFFF) divisor = 0xFFFF;
  const dos::InterruptsOff interruptsOff;
  dos::OutPort(dos::kTimerCommandPort, dos::kChannel2SquareWave);
  dos::OutPort(dos::kChannel2Port, static_cast<std::uint8_t>(divisor));
  dos::OutPort(dos::kChannel2Port, static_cast<std::uint8_t>(divisor >> 8));
  dos::OutPort(dos::kSpeakerPort,
               dos::InPort(dos::kSpeakerPort) | dos::kSpeakerOnBits);
  dos::toneTicksLeft = ticks;
}

// The count last read is kept across the passes, so that a tick that
// passes during the check point still counts.
void TimedWait(TenthSeconds duration) {
  std::uint16_t last = dos::TickCount();
  for (int16_t tick = TicksFor(duration.tenths); tick > 0; --tick) {
    dos::AwaitTickChange(last);
    dos::test_hooks::AtWait();
    CheckPoint();
  }
}

}  // namespace platform
