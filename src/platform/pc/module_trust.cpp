#include "platform/pc/module_trust.h"

#include <sys/stat.h>
#include <unistd.h>

#include <array>
#include <cerrno>
#include <climits>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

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
  // Mode 0664 passes only with the owner's own group; 0666 has already returned true.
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

// A folder the module's name passes through: the one holding the name, or
// a link on the way, or the file.
struct Passed {
  std::string folder;  // empty when it cannot be traced
  const char* how;     // "lies in", "leads through"
};

// Refused when `passed.folder` is one that other users may change.
Refusal CheckFolder(const Passed& passed) {
  struct stat status {};
  if (stat(passed.folder.c_str(), &status) != 0)
    return {kRefused,
            std::string(passed.how) + " the folder " + passed.folder +
                ", which cannot be looked at: " + std::strerror(errno)};
  if (OthersMayWrite(status) && (status.st_mode & S_ISVTX) == 0)
    return {kRefused, std::string(passed.how) + " " + passed.folder +
                          ", a folder other users can write, without the "
                          "sticky bit"};
  return {};
}

// The most links a name is followed through, as the kernel does.
constexpr int kMostLinks = 40;

// The folders of `name`, of each link it leads through and of `real`, the
// file at its end: whoever may change one of them may point the name at
// another file.
std::vector<Passed> FoldersOnTheWay(const std::string& name,
                                    const std::string& real) {
  std::vector<Passed> folders{{RealPath(DirectoryOf(name)), "lies in"}};
  std::string link = name;
  for (int hop = 0; hop < kMostLinks; ++hop) {
    std::array<char, PATH_MAX> target{};
    const ssize_t length =
        readlink(link.c_str(), target.data(), target.size() - 1);
    if (length < 0) break;  // the file itself
    const std::string next(target.data(), static_cast<std::size_t>(length));
    link = next.starts_with('/') ? next : DirectoryOf(link) + "/" + next;
    folders.push_back({RealPath(DirectoryOf(link)), "leads through"});
  }
  folders.back() = {DirectoryOf(real), "lies in"};
  return folders;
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
  for (const Passed& passed : FoldersOnTheWay(name, real)) {
    Refusal refusal = CheckFolder(passed);
    if (refusal.failure != 0 && !module_file::StillNamed(file, name))
      return module_file::Vanished();
    if (refusal.failure != 0) return refusal;
  }
  return {};
}

}  // namespace pc::module_trust
