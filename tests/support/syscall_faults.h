// Faults put into this process's system calls by seccomp filters: a call
// refused with an error, or a call held while something else happens (a
// file changed under a read). A filter stays for the rest of the process's
// life, so each test that sets one runs in a child process (InChild).
#pragma once

#include <linux/audit.h>
#include <linux/filter.h>
#include <linux/seccomp.h>
#include <sys/ioctl.h>
#include <sys/prctl.h>
#include <sys/syscall.h>
#include <sys/wait.h>
#include <unistd.h>

#include <array>
#include <climits>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <thread>
#include <vector>

namespace test_support {

#if defined(__x86_64__)
inline constexpr std::uint32_t kHostArch = AUDIT_ARCH_X86_64;
#elif defined(__aarch64__)
inline constexpr std::uint32_t kHostArch = AUDIT_ARCH_AARCH64;
#endif

// Runs `body` in a forked child: the text it returns, or a note of how the
// child ended when it did not return.
inline std::string InChild(const std::function<std::string()>& body) {
  std::array<int, 2> pipe{};
  if (::pipe(pipe.data()) != 0) return "no pipe";
  const pid_t child = fork();
  if (child == 0) {
    close(pipe[0]);
    const std::string text = body();
    for (std::size_t sent = 0; sent < text.size();) {
      const ssize_t put =
          write(pipe[1], text.data() + sent, text.size() - sent);
      if (put <= 0) break;
      sent += static_cast<std::size_t>(put);
    }
    _exit(0);
  }
  close(pipe[1]);
  std::string text;
  std::array<char, 4096> piece{};
  for (ssize_t got; (got = read(pipe[0], piece.data(), piece.size())) > 0;)
    text.append(piece.data(), static_cast<std::size_t>(got));
  close(pipe[0]);
  int status = 0;
  waitpid(child, &status, 0);
  if (!WIFEXITED(status) || WEXITSTATUS(status) != 0)
    return "the child ended with status " + std::to_string(status);
  return text;
}

// Which calls a filter acts on: system call `number`, and where given, only
// when its argument `argument` (its low 32 bits) is `value`.
struct SyscallMatch {
  long number;
  std::optional<std::pair<int, std::uint32_t>> argument;
};

// Installs a filter that answers the calls `match` names with `action` and
// allows every other; the result of the seccomp call (a listener descriptor
// for SECCOMP_FILTER_FLAG_NEW_LISTENER), -1 when the host refuses it.
inline int InstallFilter(const SyscallMatch& match, std::uint32_t action,
                         unsigned flags = 0) {
  std::vector<sock_filter> program = {
      BPF_STMT(BPF_LD | BPF_W | BPF_ABS, offsetof(seccomp_data, arch)),
      BPF_JUMP(BPF_JMP | BPF_JEQ | BPF_K, kHostArch, 0, 0),
      BPF_STMT(BPF_LD | BPF_W | BPF_ABS, offsetof(seccomp_data, nr)),
      BPF_JUMP(BPF_JMP | BPF_JEQ | BPF_K,
               static_cast<std::uint32_t>(match.number), 0, 0),
  };
  if (match.argument) {
    const auto [index, value] = *match.argument;
    program.push_back(
        BPF_STMT(BPF_LD | BPF_W | BPF_ABS,
                 static_cast<std::uint32_t>(offsetof(seccomp_data, args) +
                                            sizeof(std::uint64_t) * index)));
    program.push_back(BPF_JUMP(BPF_JMP | BPF_JEQ | BPF_K, value, 0, 0));
  }
  program.push_back(BPF_STMT(BPF_RET | BPF_K, action));
  program.push_back(BPF_STMT(BPF_RET | BPF_K, SECCOMP_RET_ALLOW));
  // Every test jumps to the last statement, the allow, when it fails.
  const std::size_t allow = program.size() - 1;
  for (std::size_t i = 0; i < program.size(); ++i)
    if (BPF_CLASS(program[i].code) == BPF_JMP)
      program[i].jf = static_cast<unsigned char>(allow - i - 1);
  const sock_fprog filter{static_cast<unsigned short>(program.size()),
                          program.data()};
  if (prctl(PR_SET_NO_NEW_PRIVS, 1, 0, 0, 0) != 0) return -1;
  return static_cast<int>(
      syscall(SYS_seccomp, SECCOMP_SET_MODE_FILTER, flags, &filter));
}

// Makes the calls `match` names fail with `error` from now on, in this
// thread and those it starts; false when the host allows no filter.
inline bool FailSyscall(const SyscallMatch& match, int error) {
  return InstallFilter(
             match, SECCOMP_RET_ERRNO | static_cast<std::uint32_t>(error)) >= 0;
}

// From now on, holds the first read(2) of the file whose path ends with
// `suffix` (in this thread and those it starts) until `change` has run,
// then lets it go on; false when the host allows no such filter.
inline bool ChangeOnFirstRead(const std::string& suffix,
                              std::function<void()> change) {
  const int listener =
      InstallFilter({SYS_read, std::nullopt}, SECCOMP_RET_USER_NOTIF,
                    SECCOMP_FILTER_FLAG_NEW_LISTENER);
  if (listener < 0) return false;
  std::thread([listener, suffix, change = std::move(change)] {
    bool changed = false;
    for (;;) {
      seccomp_notif call{};
      if (ioctl(listener, SECCOMP_IOCTL_NOTIF_RECV, &call) != 0) continue;
      const std::string link = "/proc/" + std::to_string(call.pid) + "/fd/" +
                               std::to_string(call.data.args[0]);
      std::array<char, PATH_MAX> path{};
      const ssize_t length = readlink(link.c_str(), path.data(), path.size());
      const std::string target(
          path.data(), static_cast<std::size_t>(length > 0 ? length : 0));
      if (!changed && target.ends_with(suffix)) {
        changed = true;
        change();
      }
      seccomp_notif_resp answer{};
      answer.id = call.id;
      answer.flags = SECCOMP_USER_NOTIF_FLAG_CONTINUE;
      ioctl(listener, SECCOMP_IOCTL_NOTIF_SEND, &answer);
    }
  }).detach();
  return true;
}

}  // namespace test_support
