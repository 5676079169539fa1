// A program on a pseudo-terminal of its own: a child process runs `body`
// with the terminal as its standard input and output and as its
// controlling terminal, and TERM=xterm; the test reads what it writes, types
// into it, resizes the window and waits for its end.
#pragma once

#include <sys/types.h>

#include <chrono>
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>

namespace test_support {

class PtyRun {
 public:
  using Clock = std::chrono::steady_clock;

  // `body` must not return: it ends the child process.
  PtyRun(int columns, int rows, const std::function<void()>& body);
  ~PtyRun();  // kills the child if it still runs
  PtyRun(const PtyRun&) = delete;
  PtyRun& operator=(const PtyRun&) = delete;

  // Reads output until `text` appears after `from` (a place in output()),
  // for at most `limit`; the place of `text`, or npos.
  std::size_t WaitFor(
      std::string_view text, std::size_t from = 0,
      std::chrono::milliseconds limit = std::chrono::milliseconds(10000));
  // Reads output for `duration`.
  void ReadFor(std::chrono::milliseconds duration);
  void Type(std::string_view bytes);
  void Resize(int columns, int rows);
  void Signal(int signal);
  // Reads output until the child ends; its exit status, 128 + the signal
  // that ended it, or -1 when it has not ended within `limit`.
  int WaitForExit(
      std::chrono::milliseconds limit = std::chrono::milliseconds(10000));
  // Whether the child still runs (reaping it when it has ended).
  bool Running();

  const std::string& output() const { return output_; }
  pid_t pid() const { return child_; }

 private:
  enum class Read : std::uint8_t { kNothing, kSome, kEnd };
  // Reads what is there, waiting at most `wait` for something.
  Read ReadSome(std::chrono::milliseconds wait);

  int master_ = -1;
  pid_t child_ = -1;
  int status_ = -1;
  std::string output_;
};

}  // namespace test_support
