#include "platform/web/web_front_end.h"

#include <algorithm>
#include <array>

#include "platform/failures.h"
#include "platform/pc/machine.h"
#include "platform/web/host.h"
#include "platform/web/host_text.h"

namespace web {
namespace {

using pc::Nanos;

// A deadline this close is taken as reached: the page's timers are no
// finer, and the machine running this far ahead is not visible.
constexpr Nanos kSlack = 2 * pc::kMillisecond;

constexpr double kNanosPerMillisecond = 1e6;

Nanos Elapsed() {
  return static_cast<Nanos>(host::Now() * kNanosPerMillisecond);
}

// The longest program name a report shows; the page's are far shorter.
constexpr std::size_t kLongestProgramName = 64;

void TakeKeys(pc::Machine& machine) {
  for (std::int32_t key = host::NextKey(); key >= 0; key = host::NextKey())
    machine.PressKey({static_cast<std::uint8_t>(key),
                      static_cast<std::uint8_t>(key >> 8),
                      static_cast<std::uint8_t>(key >> 16)});
}

}  // namespace

void WebFrontEnd::Start(const pc::Machine& machine) {
  const pc::CrtTiming& timing = machine.timing();
  const double framePeriod = static_cast<double>(timing.dotsPerLine) *
                             static_cast<double>(timing.linesPerFrame) /
                             static_cast<double>(timing.dotHertz) * 1000.0;
  host::Display(machine.adapter() == pc::Adapter::kMonochrome ? 1 : 0,
                framePeriod);
}

void WebFrontEnd::AdvanceTo(pc::Machine& machine, Nanos deadline,
                            bool wakeOnKey) {
  for (;;) {
    TakeKeys(machine);
    const Nanos now = Elapsed();
    if (machine.WaitOver(wakeOnKey)) {
      machine.SetNow(std::min(now, deadline));
      return;
    }
    if (deadline != pc::kForever && deadline <= now + kSlack) {
      machine.SetNow(deadline);
      return;
    }
    // Keys wake every wait: those typed in a timed wait reach the machine
    // (and its key trap) at once.
    host::Wait(
        deadline == pc::kForever
            ? -1.0
            : static_cast<double>(deadline - kSlack) / kNanosPerMillisecond,
        1);
  }
}

void WebFrontEnd::OnFrame(const pc::Machine& machine) {
  // The page copies the cells before the call returns.
  const pc::ScreenCells cells = machine.DisplayedCells();
  host::Frame(cells.data());
}

void WebFrontEnd::OnTone(int16_t hertz, int16_t ticks) {
  host::Tone(hertz, ticks > 0 ? static_cast<double>(pc::TickTime(
                                    static_cast<std::uint64_t>(ticks))) /
                                    kNanosPerMillisecond
                              : 0.0);
}

void WebFrontEnd::OnWindow(platform::WindowChange change,
                           const platform::ScreenRect& window) {
  host::Window(change == platform::WindowChange::kOpened ? 1 : 0, window.top,
               window.left, window.rows, window.cols);
}

// The chain has had the module prepared: the page starts it in place of
// this one and never comes back.
void WebFrontEnd::Replace(pc::Machine& /*machine*/,
                          const pc::Replacement& replacement) {
  const std::span<const int16_t> block = replacement.block.View();
  host::Replace(block.data(), static_cast<std::int32_t>(block.size_bytes()),
                &replacement.screen, sizeof replacement.screen);
  __builtin_trap();
}

void WebFrontEnd::End(pc::Machine& machine, const pc::Ending& ending) {
  if (ending.kind == pc::Ending::Kind::kFailure) {
    std::array<char, kLongestProgramName> name{};
    const std::int32_t length =
        host::ProgramName(name.data(), static_cast<std::int32_t>(name.size()));
    const platform::failure::Report report(
        ending.code, FilledText(name, length),
        machine.dos().FailureReason(ending.code));
    host::End(1, ending.code, report.View().data(),
              static_cast<std::int32_t>(report.View().size()));
  } else {
    // What the program wrote since the last frame is shown: a module's
    // clean end leaves a clean screen, as in the other homes.
    OnFrame(machine);
    host::End(0, ending.code, nullptr, 0);
  }
  __builtin_trap();
}

}  // namespace web
