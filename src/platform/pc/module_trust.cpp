#include "platform/pc/module_trust.h"

#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <climits>
#include <cstdlib>
#include <cstring>

#include "platform/failures.h"
#include "platform/pc/module_file.h"
#include "platform/pc/module_file_path.h"

namespace pc::module_trust {
namespace {

using module_file::DirectoryOf;
using module_file::Refusal;
constexpr int16_t kRefused = platform::failure::kPermissionDenied;

// Whether group `group` is the owner's own: the group of the same number as
// user `owner`, the user private group that adduser makes. Numbers only:
// the name service (getpwuid, getgrgid) would load shared libraries of its
// own into a statically linked module, which a copy on another system may
// lack.
bool IsOwnersOwnGroup(uid_t owner, gid_t group) { return group == owner; }

// Whether users other than the owner may write what `status` describes.
bool OthersMayWrite(const struct stat& status) {
  if ((status.st_mode & S_IWOTH) != 0) return true;
  return (status.st_mode & S_IWGRP) != 0 &&
         !IsOwnersOwnGroup(status.st_uid, status.st_gid);
}

// `path` with every link resolved, or empty when it cannot be.
std::string RealPath(const std::string& path) {
  char* resolved = realpath(path.c_str(), nullptr);
  if (resolved == nullptr) return {};
  std::string real = resolved;
  std::free(resolved);
  return real;
}

// Refused when `folder` is one that other users may change.
Refusal CheckFolder(const std::string& folder) {
  struct stat status {};
  if (stat(folder.c_str(), &status) != 0)
    return {kRefused,
            "lies in the folder " + folder +
                ", which cannot be looked at: " + std::strerror(errno)};
  if (OthersMayWrite(status) && (status.st_mode & S_ISVTX) == 0)
    return {kRefused, "lies in " + folder +
                          ", a folder other users can write, without the "
                          "sticky bit"};
  return {};
}

}  // namespace

Refusal Check(int file, const std::string& name) {
  struct stat status {};
  if (fstat(file, &status) != 0)
    return {kRefused,
            std::string("cannot be looked at: ") + std::strerror(errno)};
  if (status.st_uid != geteuid() && status.st_uid != 0)
    return {kRefused, "belongs to user " + std::to_string(status.st_uid) +
                          ", neither to you nor to root"};
  if (OthersMayWrite(status))
    return {kRefused, "can be written by users other than its owner"};
  const std::string real = RealPath(name);
  const int error = errno;
  if (real.empty() && !module_file::StillNamed(file, name))
    return module_file::Vanished();
  if (real.empty())
    return {kRefused, std::string("cannot be traced to its folder: ") +
                          std::strerror(error)};
  for (const std::string& folder :
       {RealPath(DirectoryOf(name)), DirectoryOf(real)}) {
    Refusal refusal = CheckFolder(folder);
    if (refusal.failure != 0 && !module_file::StillNamed(file, name))
      return module_file::Vanished();
    if (refusal.failure != 0) return refusal;
  }
  return {};
}

}  // namespace pc::module_trust
