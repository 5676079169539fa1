#include "platform/pc/module_file_copy.h"

#include <fcntl.h>
#include <sys/mman.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <time.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdint>
#include <cstring>
#include <optional>
#include <string>
#include <vector>

#include "platform/failures.h"
#include "platform/pc/module_file.h"

namespace pc::module_file {
namespace {

namespace failure = platform::failure;

// The file is copied in pieces of this size.
constexpr std::size_t kCopyPiece = 64 * 1024;

// Older headers lack it; older kernels refuse it (EINVAL) and make every
// memory file executable.
#ifndef MFD_EXEC
#define MFD_EXEC 0x0010U
#endif
constexpr int kSeals = F_SEAL_WRITE | F_SEAL_GROW | F_SEAL_SHRINK | F_SEAL_SEAL;
// Memory files carry a name for /proc; the kernel takes up to 249 bytes.
constexpr std::size_t kLongestMemoryFileName = 200;
// A file changed less than this long ago may be in the middle of being
// written (a writer's next piece not yet there): it must stay as it is for
// that long before its copy counts. It spans the host's coarse file times.
constexpr std::int64_t kSettleNanos = 50'000'000;
constexpr std::int64_t kNanosPerSecond = 1'000'000'000;

Refusal TooLarge() {
  return {failure::kOutOfMemory,
          "is larger than 256 MiB, the most a module may be"};
}

int CreateMemoryFile(const std::string& name) {
  const std::string label =
      name.substr(name.rfind('/') + 1, kLongestMemoryFileName);
  constexpr unsigned kFlags = MFD_CLOEXEC | MFD_ALLOW_SEALING;
  const int descriptor = memfd_create(label.c_str(), kFlags | MFD_EXEC);
  if (descriptor >= 0 || errno != EINVAL) return descriptor;
  return memfd_create(label.c_str(), kFlags);
}

// The most bytes a file this process writes may hold: the file-size limit
// (ulimit -f), which holds for the memory file too; a write past it would
// fail with EFBIG or end the program by SIGXFSZ.
std::optional<std::size_t> FileSizeLimit() {
  rlimit limit{};
  if (getrlimit(RLIMIT_FSIZE, &limit) != 0 || limit.rlim_cur == RLIM_INFINITY)
    return std::nullopt;
  return static_cast<std::size_t>(limit.rlim_cur);
}

Refusal BeyondFileSizeLimit(std::size_t limit) {
  return {failure::kOutOfMemory,
          "cannot be copied into memory: it is larger than the file-size "
          "limit of " +
              std::to_string(limit) + " bytes (ulimit -f)"};
}

bool WriteAll(int descriptor, const char* bytes, std::size_t count, off_t at) {
  while (count > 0) {
    const ssize_t put = pwrite(descriptor, bytes, count, at);
    if (put < 0 && errno == EINTR) continue;
    if (put <= 0) return false;
    bytes += put;
    count -= static_cast<std::size_t>(put);
    at += put;
  }
  return true;
}

// Copies all of `file` into `copy` at its start; no refusal when it fits.
Refusal CopyInto(int file, int copy) {
  std::vector<char> piece(kCopyPiece);
  const std::optional<std::size_t> sizeLimit = FileSizeLimit();
  std::size_t copied = 0;
  for (;;) {
    ssize_t got;
    do {
      got = read(file, piece.data(), piece.size());
    } while (got < 0 && errno == EINTR);
    if (got < 0)
      return HostRefusal(failure::kDiskMediaError, "cannot be read", errno);
    if (got == 0) return {};
    const auto count = static_cast<std::size_t>(got);
    if (copied + count > kMostModuleSize) return TooLarge();
    if (sizeLimit && copied + count > *sizeLimit)
      return BeyondFileSizeLimit(*sizeLimit);
    if (!WriteAll(copy, piece.data(), count, static_cast<off_t>(copied))) {
      const int error = errno;
      // A limit lowered meanwhile (prlimit), with SIGXFSZ ignored.
      const std::optional<std::size_t> lowered = FileSizeLimit();
      if (error == EFBIG && lowered) return BeyondFileSizeLimit(*lowered);
      return HostRefusal(failure::kOutOfMemory, "cannot be copied into memory",
                         error);
    }
    copied += count;
  }
}

bool SameTime(const timespec& a, const timespec& b) {
  return a.tv_sec == b.tv_sec && a.tv_nsec == b.tv_nsec;
}

std::int64_t Nanos(const timespec& time) {
  return std::int64_t{time.tv_sec} * kNanosPerSecond + time.tv_nsec;
}

bool SameFile(const struct stat& a, const struct stat& b) {
  return a.st_size == b.st_size && SameTime(a.st_mtim, b.st_mtim) &&
         SameTime(a.st_ctim, b.st_ctim);
}

// Waits until `status`, the file's, is kSettleNanos old (at once when it is
// older, and never longer than that).
void AwaitSettled(const struct stat& status) {
  timespec now{};
  clock_gettime(CLOCK_REALTIME, &now);
  const std::int64_t age = Nanos(now) - Nanos(status.st_ctim);
  if (age >= kSettleNanos) return;
  const std::int64_t wait = std::min(kSettleNanos, kSettleNanos - age);
  timespec rest{static_cast<time_t>(wait / kNanosPerSecond),
                static_cast<long>(wait % kNanosPerSecond)};
  while (nanosleep(&rest, &rest) != 0 && errno == EINTR) {
  }
}

// Refused when `file`, whose `copy` was made since it was as `before`
// says, is no longer that, also once it has settled: gone from `name`, or
// changed while it was read (another size, or written to since), so that
// the copy may be part of one version and part of another, or short.
Refusal CheckUnchanged(int file, int copy, const std::string& name,
                       const struct stat& before) {
  AwaitSettled(before);
  struct stat after {};
  struct stat copied {};
  if (fstat(file, &after) != 0 || fstat(copy, &copied) != 0)
    return HostRefusal(failure::kDiskMediaError, "cannot be read", errno);
  if (!StillNamed(file, name)) return Vanished();
  if (copied.st_size != before.st_size || !SameFile(after, before))
    return {failure::kDiskMediaError, "changed while it was read"};
  return {};
}

// The refusal of a host that gives the module no executable memory file:
// the system call that failed, and how the host names `error`.
Refusal NoExecutableMemoryFile(std::string_view call, int error) {
  return {failure::kModuleNotStarted,
          "cannot be started: the system allows no executable memory files (" +
              std::string(call) + ": " + std::strerror(error) + ")"};
}

}  // namespace

int16_t MemoryFileFailure(int error) {
  switch (error) {
    case EMFILE:
    case ENFILE: return failure::kTooManyFiles;
    case ENOMEM: return failure::kOutOfMemory;
    default: return failure::kModuleNotStarted;  // ENOSYS, EINVAL, EACCES
  }
}

Sealed SealedCopy(int file, const std::string& name) {
  // Only a regular file can be a program; a device could be read forever.
  struct stat before {};
  if (fstat(file, &before) != 0 || !S_ISREG(before.st_mode))
    return {-1, {failure::kNotAModule, "is not a regular file"}};
  if (static_cast<std::uintmax_t>(before.st_size) > kMostModuleSize)
    return {-1, TooLarge()};
  const int copy = CreateMemoryFile(name);
  const int error = errno;
  if (copy < 0 && MemoryFileFailure(error) == failure::kModuleNotStarted)
    return {-1, NoExecutableMemoryFile("memfd_create", error)};
  if (copy < 0)
    return {-1, HostRefusal(MemoryFileFailure(error),
                            "cannot be copied into memory", error)};
  Refusal refusal = CopyInto(file, copy);
  if (refusal.failure == 0) refusal = CheckUnchanged(file, copy, name, before);
  if (refusal.failure == 0 && fcntl(copy, F_ADD_SEALS, kSeals) != 0)
    refusal = NoExecutableMemoryFile("F_ADD_SEALS", errno);
  if (refusal.failure != 0) {
    close(copy);
    return {-1, refusal};
  }
  return {copy, {}};
}

}  // namespace pc::module_file
