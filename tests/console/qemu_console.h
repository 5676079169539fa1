// A small Linux in QEMU (no KVM needed: TCG), booted straight to an init
// that runs the course's programs on tty1, the Linux console in VGA text
// mode, whenever the test asks over the serial line (guest_init.sh). Keys
// go in through QMP as the keyboard's own presses; the screen is read from
// the emulated adapter's text memory.
#pragma once

#include <sys/types.h>

#include <chrono>
#include <initializer_list>
#include <optional>
#include <string>
#include <string_view>

#include "support/screen_cells.h"
#include "support/temp_folder.h"

namespace console_test {

using Seconds = std::chrono::duration<double>;

// How a run of the program ended, as the guest's init saw it.
struct Ending {
  int status;
  bool modesKept;      // tty1's stty -g the same after the run as before
  std::string errors;  // what the program wrote on standard error
};

class QemuConsole {
 public:
  // Starts QEMU with `kernel` and `initramfs`; Ready() says when it is up.
  QemuConsole(const std::string& kernel, const std::string& initramfs);
  ~QemuConsole();
  QemuConsole(const QemuConsole&) = delete;
  QemuConsole& operator=(const QemuConsole&) = delete;

  // Waits until the guest's init takes commands (once booted, and again
  // after each run); false after `timeout`.
  bool Ready(Seconds timeout);
  // Starts the start-up program on tty1, in the stand-in's folder, with
  // `arguments`.
  void Run(std::string_view arguments = "");
  // How the run ended; nullopt while it has not within `timeout`.
  std::optional<Ending> Ended(Seconds timeout);

  // The 80x25 cells in the adapter's text memory (B800:0000).
  std::optional<screen::Cells> Screen();

  // Presses `keys` (QEMU's key names: "esc", "shift", "spc", ...) in
  // order and lets them go in the reverse order.
  void Tap(std::initializer_list<std::string_view> keys);
  // Holds `key` down, or lets it go.
  void Hold(std::string_view key);
  void Release(std::string_view key);

  // The serial line's text and QEMU's messages, for failure messages.
  std::string Log() const;

 private:
  std::string Command(const std::string& json);
  void KeyEvents(std::initializer_list<std::string_view> keys, bool down);
  // Reads what the serial line has for `timeout`, or until `marker` comes
  // after `from`; the place after the marker, or npos.
  std::size_t ReadSerialUntil(std::string_view marker, std::size_t from,
                              Seconds timeout);

  test_support::TempFolder folder_{"qemu-console"};
  pid_t qemu_ = -1;
  int qmp_ = -1;
  int serial_ = -1;
  std::string qmpInput_;
  std::string serialText_;
  std::size_t readyFrom_ = 0;  // serial text already answered
};

}  // namespace console_test
