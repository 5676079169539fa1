// The interface a front end of the emulated PC implements: it drives the
// machine's clock and input and shows its display.
#pragma once

#include <cstdint>

#include "platform/pc/run_end.h"
#include "platform/pc/time.h"
#include "platform/platform.h"

namespace pc {

class Machine;

// What drives the machine: its clock, its input, its display.
class FrontEnd {
 public:
  virtual ~FrontEnd() = default;

  // Moves the clock (Machine::SetNow) towards `deadline`, delivering input
  // that arrives on the way with Machine::PressKey. Returns at the deadline,
  // or as soon as Machine::WaitOver(wakeOnKey) holds (with `wakeOnKey`, a
  // key reached the buffer or a trapped key is pending; in a timed wait, a
  // trapped key is pending). A deadline of kForever with `wakeOnKey` waits
  // for a key only.
  virtual void AdvanceTo(Machine& machine, Nanos deadline, bool wakeOnKey) = 0;

  // At the start of a vertical retrace, when video memory has changed since
  // the previous call.
  virtual void OnFrame(const Machine& /*machine*/) {}

  // A tone starts (or a key was dropped by the full keyboard buffer).
  virtual void OnTone(int16_t /*hertz*/, int16_t /*ticks*/) {}

  // The window manager opened or removed a window (platform::NoteWindow).
  virtual void OnWindow(platform::WindowChange /*change*/,
                        const platform::ScreenRect& /*window*/) {}

  [[noreturn]] virtual void Replace(Machine& machine,
                                    const Replacement& replacement) = 0;
  [[noreturn]] virtual void End(Machine& machine, const Ending& ending) = 0;
};

}  // namespace pc
