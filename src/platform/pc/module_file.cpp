#include "platform/pc/module_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <array>
#include <cerrno>
#include <climits>

#include "platform/failures.h"
#include "platform/pc/module_file_path.h"

namespace pc::module_file {
namespace {

namespace failure = platform::failure;

constexpr int kMostLinksFollowed = 40;

// A deleted directory still answers stat, with no links left.
bool DirectoryExists(const std::string& path) {
  struct stat status {};
  return stat(path.c_str(), &status) == 0 && S_ISDIR(status.st_mode) &&
         status.st_nlink > 0;
}

// Follows `name` link by link to the path that is missing: file not found
// when its directory exists, path not found when the directory is missing.
int16_t MissingFailure(const std::string& name) {
  std::string path = name;
  for (int links = 0; links < kMostLinksFollowed; ++links) {
    struct stat status {};
    if (lstat(path.c_str(), &status) != 0)
      return DirectoryExists(DirectoryOf(path)) ? failure::kFileNotFound
                                                : failure::kPathNotFound;
    if (!S_ISLNK(status.st_mode)) return failure::kFileNotFound;
    std::array<char, PATH_MAX> target{};
    const ssize_t length = readlink(path.c_str(), target.data(), target.size());
    if (length <= 0) return failure::kPathNotFound;
    const std::string linked(target.data(), static_cast<std::size_t>(length));
    path = linked.front() == '/' ? linked : DirectoryOf(path) + "/" + linked;
  }
  return failure::kPathNotFound;
}

}  // namespace

int16_t OpenFailure(int error, const std::string& name) {
  switch (error) {
    case ENOENT: return MissingFailure(name);
    case ENOTDIR:
    case ENAMETOOLONG:
    case ELOOP: return failure::kPathNotFound;
    case EACCES:
    case EPERM:
    case EISDIR:
    case EAGAIN:  // a lease of another program: the file is locked
      return failure::kAccessDenied;
    case EMFILE:
    case ENFILE: return failure::kTooManyFiles;
    case ENXIO:
    case ENODEV:
    case ENOMEDIUM:
    case ENOTCONN:
    case ESTALE: return failure::kDiskNotReady;
    case ENOMEM: return failure::kOutOfMemory;  // the host's own memory
    default: return failure::kDiskMediaError;   // EIO, and any other fault
  }
}

bool StillNamed(int file, const std::string& name) {
  struct stat opened {};
  struct stat named {};
  return fstat(file, &opened) == 0 && stat(name.c_str(), &named) == 0 &&
         opened.st_dev == named.st_dev && opened.st_ino == named.st_ino;
}

Refusal Vanished() {
  return {failure::kFileNotFound, "vanished while it was read"};
}

Opened Open(const std::string& name) {
  int descriptor;
  do {
    // Not blocking, so that a FIFO of that name cannot hang the chain.
    descriptor = open(name.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK);
  } while (descriptor < 0 && errno == EINTR);
  const int error = errno;
  if (descriptor < 0 && error == EISDIR)
    return {-1, {failure::kAccessDenied, "is a folder"}};
  if (descriptor < 0)
    return {-1,
            HostRefusal(OpenFailure(error, name), "cannot be opened", error)};
  struct stat status {};
  if (fstat(descriptor, &status) != 0) {
    const Refusal refusal =
        HostRefusal(failure::kAccessDenied, "cannot be opened", errno);
    close(descriptor);
    return {-1, refusal};
  }
  if (S_ISDIR(status.st_mode)) {
    close(descriptor);
    return {-1, {failure::kAccessDenied, "is a folder"}};
  }
  return {descriptor, {}};
}

}  // namespace pc::module_file
