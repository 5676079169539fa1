/*
 * Forks QEMU with two Unix sockets, one for QMP and one for the guest's serial line, and turns
 * both byte streams into the class's answers. Keys and screen dumps go out as one-line JSON
 * through Command, which waits for the reply; runs are asked for and reported as text lines on the
 * serial line. Serial text is kept whole, and readyFrom_ marks how far it has been answered. So
 * Ready comes before the first Run, and Ended after each Run, or a marker would be matched to the
 * wrong run.
 */
#include "qemu_console.h"

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/socket.h>
#include <sys/un.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstring>
#include <fstream>
#include <sstream>
#include <thread>
#include <vector>

namespace console_test {
namespace {

using Clock = std::chrono::steady_clock;

constexpr std::string_view kReady = "@@ READY";
constexpr std::string_view kEnded = "@@ ENDED ";
constexpr std::string_view kError = "@@ STDERR ";
// Applies separately to each socket's connection, to the QMP greeting and to QEMU's exit, so the
// constructor can take up to three times this long.
constexpr auto kStartTimeout = std::chrono::seconds(10);
constexpr auto kCommandTimeout = std::chrono::seconds(30);

// The kernel's command line: its messages on the serial line only, so that
// tty1 shows the program alone; the VGA text console as it is (no mode
// setting), never blanked.
constexpr const char* kKernelLine =
    "console=ttyS0 quiet loglevel=3 consoleblank=0 nomodeset panic=-1";

std::string ReadWhole(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  std::stringstream contents;
  contents << in.rdbuf();
  return contents.str();
}

// A connection to the socket QEMU listens on at `path`, once it does.
int Connect(const std::string& path) {
  const auto end = Clock::now() + kStartTimeout;
  sockaddr_un address{};
  address.sun_family = AF_UNIX;
  std::strncpy(address.sun_path, path.c_str(), sizeof address.sun_path - 1);
  // QEMU creates its sockets some time after the fork, so early attempts fail and are repeated,
  // each on a fresh descriptor.
  while (Clock::now() < end) {
    const int socket = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
    if (connect(socket, reinterpret_cast<const sockaddr*>(&address),
                sizeof address) == 0)
      return socket;
    close(socket);
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
  }
  return -1;
}

// Appends what `descriptor` has within `timeout` to `text`; false when it
// has closed or failed.
bool ReadSome(int descriptor, std::string& text,
              std::chrono::milliseconds timeout) {
  pollfd wait{descriptor, POLLIN, 0};
  const int ready = poll(&wait, 1, static_cast<int>(timeout.count()));
  // Zero from poll means that nothing came in time while the connection is still open: true, so
  // callers with a deadline of their own ask again.
  if (ready <= 0) return ready == 0;
  char buffer[4096];
  const ssize_t got = read(descriptor, buffer, sizeof buffer);
  if (got <= 0) return false;
  text.append(buffer, static_cast<std::size_t>(got));
  return true;
}

void WriteAll(int descriptor, std::string_view text) {
  while (!text.empty()) {
    const ssize_t sent = write(descriptor, text.data(), text.size());
    // Gives up without a report; the caller notices by the answer that never comes.
    if (sent <= 0) return;
    text.remove_prefix(static_cast<std::size_t>(sent));
  }
}

// The serial line's line from `at` to its end, without the line end.
std::string LineAt(const std::string& text, std::size_t at) {
  const std::size_t end = text.find_first_of("\r\n", at);
  return text.substr(at, end == std::string::npos ? end : end - at);
}

}  // namespace

QemuConsole::QemuConsole(const std::string& kernel,
                         const std::string& initramfs) {
  const std::string folder = folder_.path().string();
  const std::string qmpPath = folder + "/qmp";
  const std::string serialPath = folder + "/serial";
  const std::vector<std::string> arguments = {
      "qemu-system-x86_64",
      "-machine",
      "pc",
      "-accel",
      "tcg",
      "-m",
      "256",
      "-nodefaults",
      "-vga",
      "std",
      "-display",
      "none",
      "-no-reboot",
      "-kernel",
      kernel,
      "-initrd",
      initramfs,
      "-append",
      kKernelLine,
      "-chardev",
      "socket,id=serial,path=" + serialPath + ",server=on,wait=off",
      "-serial",
      "chardev:serial",
      "-qmp",
      "unix:" + qmpPath + ",server=on,wait=off"};
  const std::string log = folder + "/qemu.log";
  qemu_ = fork();
  if (qemu_ == 0) {
    const int output = open(log.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
    dup2(output, STDOUT_FILENO);
    dup2(output, STDERR_FILENO);
    std::vector<char*> argv;
    for (const std::string& argument : arguments)
      argv.push_back(const_cast<char*>(argument.c_str()));
    argv.push_back(nullptr);
    execvp(argv[0], argv.data());
    // Reached only when execvp failed. _exit skips the exit handlers and stream buffers copied
    // from the test process, which would otherwise run or be written twice.
    _exit(127);
  }
  qmp_ = Connect(qmpPath);
  serial_ = Connect(serialPath);
  if (qmp_ < 0) return;
  const auto end = Clock::now() + kStartTimeout;
  // QMP greets each new connection and takes no other command until qmp_capabilities. The greeting
  // is dropped first so that Command starts with an empty buffer.
  while (qmpInput_.find('\n') == std::string::npos && Clock::now() < end)
    if (!ReadSome(qmp_, qmpInput_, std::chrono::milliseconds(100))) break;
  qmpInput_.clear();  // the greeting
  Command(R"({"execute": "qmp_capabilities"})");
}

QemuConsole::~QemuConsole() {
  if (qmp_ >= 0) {
    WriteAll(qmp_, R"({"execute": "quit"})"
                   "\n");
    close(qmp_);
  }
  if (serial_ >= 0) close(serial_);
  // After a failed fork qemu_ is -1, and kill with -1 would signal every process this user may
  // signal.
  if (qemu_ <= 0) return;
  const auto end = Clock::now() + kStartTimeout;
  while (Clock::now() < end) {
    if (waitpid(qemu_, nullptr, WNOHANG) == qemu_) return;
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
  }
  // QEMU ignored the quit or never got it. The second waitpid reaps it before folder_, destroyed
  // after this body, goes with its sockets and log.
  kill(qemu_, SIGKILL);
  waitpid(qemu_, nullptr, 0);
}

std::string QemuConsole::Command(const std::string& json) {
  if (qmp_ < 0) return {};
  WriteAll(qmp_, json + "\n");
  const auto end = Clock::now() + kCommandTimeout;
  while (Clock::now() < end) {
    std::size_t line;
    // A read may end in the middle of a line: only whole lines are taken out, and the rest waits
    // in qmpInput_ for the next read.
    while ((line = qmpInput_.find('\n')) != std::string::npos) {
      const std::string reply = qmpInput_.substr(0, line);
      qmpInput_.erase(0, line + 1);
      // Events come in between; a command's answer is a return or an
      // error.
      if (reply.find("\"return\"") != std::string::npos ||
          reply.find("\"error\"") != std::string::npos)
        return reply;
    }
    if (!ReadSome(qmp_, qmpInput_, std::chrono::milliseconds(100))) break;
  }
  return {};
}

std::size_t QemuConsole::ReadSerialUntil(std::string_view marker,
                                         std::size_t from, Seconds timeout) {
  const auto end =
      Clock::now() + std::chrono::duration_cast<Clock::duration>(timeout);
  for (;;) {
    // Searches again from `from` after every read, since a marker can arrive split over two reads.
    // Text already received is found even when the time is up or the line has closed.
    const std::size_t found = serialText_.find(marker, from);
    if (found != std::string::npos) return found + marker.size();
    if (serial_ < 0 || Clock::now() >= end) return std::string::npos;
    if (!ReadSome(serial_, serialText_, std::chrono::milliseconds(50)))
      return std::string::npos;
  }
}

bool QemuConsole::Ready(Seconds timeout) {
  const std::size_t after = ReadSerialUntil(kReady, readyFrom_, timeout);
  if (after == std::string::npos) return false;
  readyFrom_ = after;
  return true;
}

void QemuConsole::Run(std::string_view arguments) {
  if (serial_ >= 0) WriteAll(serial_, "run " + std::string(arguments) + "\n");
}

std::optional<Ending> QemuConsole::Ended(Seconds timeout) {
  // readyFrom_ moves only on success, so a call that timed out can be repeated. Both waits get the
  // full timeout: with 30 s, up to 60 s in all.
  const std::size_t ended = ReadSerialUntil(kEnded, readyFrom_, timeout);
  if (ended == std::string::npos) return std::nullopt;
  // What the run wrote on standard error stands between the two markers, so it is complete only
  // once the guest is ready again.
  const std::size_t ready = ReadSerialUntil(kReady, ended, timeout);
  if (ready == std::string::npos) return std::nullopt;
  Ending ending{};
  std::istringstream words(LineAt(serialText_, ended));
  std::string modes, kept;
  // The second word is read only to get past it: "0 modes same" gives status 0 and modesKept true.
  words >> ending.status >> modes >> kept;
  ending.modesKept = kept == "same";
  for (std::size_t at = serialText_.find(kError, ended);
       at != std::string::npos && at < ready; at = serialText_.find(kError, at))
    ending.errors += LineAt(serialText_, at += kError.size()) + "\n";
  // The ready line counts as answered too, so the next Run can follow without another Ready.
  readyFrom_ = ready;
  return ending;
}

std::optional<screen::Cells> QemuConsole::Screen() {
  const std::string dump = (folder_.path() / "screen.bin").string();
  // 753664 is B8000h, written in decimal because JSON has no hexadecimal; 4000 is 80 x 25 cells of
  // two bytes. QEMU itself writes the file, so it is read only after the reply reports success.
  const std::string reply = Command(
      R"({"execute": "pmemsave", "arguments": {"val": 753664, "size": 4000, )"
      R"("filename": ")" +
      dump + R"("}})");
  if (reply.find("\"return\"") == std::string::npos) return std::nullopt;
  return screen::FromVideoBytes(ReadWhole(dump));
}

void QemuConsole::KeyEvents(std::initializer_list<std::string_view> keys,
                            bool down) {
  std::string events;
  for (const std::string_view key : keys) {
    if (!events.empty()) events += ", ";
    events += R"({"type": "key", "data": {"down": )" +
              std::string(down ? "true" : "false") +
              R"(, "key": {"type": "qcode", "data": ")" + std::string(key) +
              R"("}}})";
  }
  Command(R"({"execute": "input-send-event", "arguments": {"events": [)" +
          events + "]}}");
}

void QemuConsole::Tap(std::initializer_list<std::string_view> keys) {
  // All presses go in one command, the releases one by one from the last: {"ctrl", "c"} lets c go
  // while Ctrl is still down, so the modifier covers the whole key press.
  KeyEvents(keys, true);
  std::vector<std::string_view> reversed(keys);
  for (auto key = reversed.rbegin(); key != reversed.rend(); ++key)
    KeyEvents({*key}, false);
}

void QemuConsole::Hold(std::string_view key) { KeyEvents({key}, true); }

void QemuConsole::Release(std::string_view key) { KeyEvents({key}, false); }

// Holds the serial text that the waits have read so far; QEMU's log is read afresh at each call.
std::string QemuConsole::Log() const {
  return "--- serial line:\n" + serialText_ + "\n--- QEMU:\n" +
         ReadWhole((folder_.path() / "qemu.log").string());
}

}  // namespace console_test
