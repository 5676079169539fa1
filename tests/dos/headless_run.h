// The start-up program on the emulated PC, driven through the same
// sequence as a DOSBox session, for the screens the DOS build must show.
// The current directory is a fresh folder, with or without a module file.
#pragma once

#include <string>

#include "dosbox_session.h"
#include "platform/headless/headless_pc.h"
#include "support/temp_folder.h"

namespace dos_test {

class HeadlessRun {
 public:
  HeadlessRun(const std::string& commandLine, pc::Adapter adapter,
              bool withModule);

  // The screen at virtual time `time`.
  Screen At(pc::Nanos time);
  // Runs to the next key wait and returns its screen.
  Screen AtNextKeyWait();
  void Press(pc::KeyPress press) { pc_.PressWhenWaiting(press); }
  void AddModule() const;
  // Runs to the chain; the outcome holds the screen handed to the module.
  headless::Outcome RunToEnd() { return pc_.RunUntilIdle(); }

 private:
  test_support::TempCurrentFolder folder_{"headless"};
  headless::HeadlessPc pc_;
};

}  // namespace dos_test
