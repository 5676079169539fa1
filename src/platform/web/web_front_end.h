// The front end of a web page: runs the emulated PC at the pace of the
// page's clock, suspending the module (through the host's wait) whenever
// the program waits ahead of it, takes the keys the page queued, and hands
// frames, tones, the replacement and the ending to the page.
#pragma once

#include "platform/pc/front_end.h"

namespace web {

class WebFrontEnd final : public pc::FrontEnd {
 public:
  // Tells the page which adapter it shows.
  void Start(const pc::Machine& machine);

  void AdvanceTo(pc::Machine& machine, pc::Nanos deadline,
                 bool wakeOnKey) override;
  void OnFrame(const pc::Machine& machine) override;
  void OnTone(int16_t hertz, int16_t ticks) override;
  void OnWindow(platform::WindowChange change,
                const platform::ScreenRect& window) override;
  [[noreturn]] void Replace(pc::Machine& machine,
                            const pc::Replacement& replacement) override;
  [[noreturn]] void End(pc::Machine& machine,
                        const pc::Ending& ending) override;
};

}  // namespace web
