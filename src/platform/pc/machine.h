// The emulated PC: the machine the system believes it runs on. Its
// hardware: text-mode video memory at B800h (colour) or B000h (mode 7), the
// CRT status port with a real adapter's retrace timing (crt_timing.h), the
// keyboard (keyboard.h), the 18.2 Hz timer tick, interrupt masking, the
// speaker and the console; and the DOS services on it (dos_services.h).
//
// Time is virtual: it moves only when the program waits (polls a port that
// has not changed, polls for a key that is not there, waits for a tick), and
// a front end decides how fast it moves (at once in tests, at wall-clock
// pace on a terminal).
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "platform/console.h"
#include "platform/key_trap.h"
#include "platform/pc/crt_timing.h"
#include "platform/pc/dos_services.h"
#include "platform/pc/front_end.h"
#include "platform/pc/key_press.h"
#include "platform/pc/keyboard.h"
#include "platform/pc/run_end.h"
#include "platform/pc/screen.h"
#include "platform/pc/time.h"
#include "platform/platform.h"

namespace pc {

class Machine final : private platform::TextScreen {
 public:
  Machine(FrontEnd& frontEnd, Adapter adapter, std::string commandLine);
  Machine(const Machine&) = delete;
  Machine& operator=(const Machine&) = delete;

  // ---- video
  Adapter adapter() const { return adapter_; }
  std::uint8_t VideoMode() const;  // 3, or 7 on the monochrome adapter
  std::uint16_t ReadVideo(std::uint16_t segment, std::uint16_t offset) const;
  void WriteVideo(std::uint16_t segment, std::uint16_t offset,
                  std::uint16_t word);
  std::uint16_t CellAt(int row, int col) const;  // 1-based, displayed page
  ScreenCells DisplayedCells() const;
  std::uint8_t ReadPort(std::uint16_t port);
  const CrtTiming& timing() const { return timing_; }
  // Horizontal retraces begun since power-on (virtual time).
  std::uint64_t HorizontalRetraces() const;

  // ---- console (writes into the same video memory)
  platform::Console& console() { return console_; }
  const platform::Console& console() const { return console_; }
  ScreenState SaveScreen() const;
  void LoadScreen(const ScreenState& state);

  // ---- keyboard
  // The keyboard interrupt; inline, as a paste brings a press per byte.
  void PressKey(const KeyPress& press) {
    if (!interruptsEnabled_)
      keyboard_.Hold(press);
    else if (!keyboard_.Deliver(press))
      RefuseKey();
  }
  bool KeyAvailable();  // idles when polled in vain twice
  platform::KeyCode ReadKey();
  int BufferedKeys() const { return keyboard_.Buffered(); }
  // What ends a key wait: a key in the buffer, or a trapped key pending.
  bool KeyWaitOver() const { return keyboard_.WaitOver(); }
  platform::KeyTrap& keyTrap() { return keyboard_.trap(); }

  // ---- interrupts
  void DisableInterrupts();
  void EnableInterrupts();
  bool interruptsEnabled() const { return interruptsEnabled_; }

  // ---- time
  Nanos now() const { return now_; }
  void SetNow(Nanos now);           // front ends only; never moves backwards
  std::uint32_t TickCount() const;  // as the program sees it at 0040:006C
  // Waits for `ticks` (at least 1) changes of the tick count, or fewer:
  // once a trapped key is pending it returns at the next tick, where its
  // check point comes. The ticks that passed.
  int WaitForTicks(int ticks);
  // What ends a wait early: with `wakeOnKey`, KeyWaitOver(); in
  // WaitForTicks, a trapped key pending.
  bool WaitOver(bool wakeOnKey) const {
    return wakeOnKey ? KeyWaitOver()
                     : inTimedWait_ && keyboard_.trap().AnyPending();
  }
  // Whether a trapped key ends the wait in progress (see WaitOver).
  bool InTimedWait() const { return inTimedWait_; }
  // Whether video memory has changed since the last frame was shown.
  bool VideoChanged() const { return videoChanged_; }

  // ---- speaker
  void Tone(int16_t hertz, int16_t ticks);

  // ---- the window manager's windows, for the front end
  void NoteWindow(platform::WindowChange change,
                  const platform::ScreenRect& window);

  // ---- the DOS services on the machine
  DosServices& dos() { return dos_; }
  const DosServices& dos() const { return dos_; }

  // ---- the end of the run, through the front end
  [[noreturn]] void Replace(const Replacement& replacement);
  [[noreturn]] void End(const Ending& ending);

 private:
  void PutCell(int16_t row, int16_t col, std::uint8_t character,
               std::uint8_t attribute) override;
  void ScrollUp(std::uint8_t attribute) override;

  // The tone of a key the full buffer refuses.
  void RefuseKey();
  // Moves the clock to `deadline` through the front end, stopping at the
  // vertical retraces where a changed screen must be shown.
  void Advance(Nanos deadline, bool wakeOnKey);
  // Where a word of video memory is, when the adapter has one there.
  std::optional<std::size_t> WordIndex(std::uint16_t segment,
                                       std::uint16_t offset) const;
  void NoteActivity() { spinning_ = Spin::kNone; }

  FrontEnd& frontEnd_;
  Adapter adapter_;
  CrtTiming timing_;
  DosServices dos_;
  std::vector<std::uint16_t> videoMemory_;
  bool videoChanged_ = true;
  platform::Console console_{*this};

  Keyboard keyboard_;

  bool interruptsEnabled_ = true;
  std::uint32_t ticksAtMask_ = 0;

  Nanos now_ = 0;
  bool inTimedWait_ = false;
  // Repeated identical reads with nothing in between mean the program is
  // waiting: the clock then jumps to the next event.
  enum class Spin : std::uint8_t { kNone, kPortLow, kPortHigh, kNoKey };
  Spin spinning_ = Spin::kNone;
};

// The machine that the platform services act on.
Machine& CurrentMachine();
void SetCurrentMachine(Machine* machine);

}  // namespace pc
