#include "platform/pc/module_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <array>
#include <cerrno>
#include <climits>

#include "platform/failures.h"
#include "platform/platform.h"

namespace pc::module_file {
namespace {

namespace failure = platform::failure;

constexpr int kMostLinksFollowed = 40;
constexpr std::size_t kLongestLayout = 64;
constexpr std::string_view kElfMagic =
    "\x7f"
    "ELF";
constexpr std::string_view kScriptMagic = "#!";

std::string DirectoryOf(const std::string& path) {
  const std::size_t slash = path.rfind('/');
  if (slash == std::string::npos) return ".";
  return slash == 0 ? "/" : path.substr(0, slash);
}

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

bool IsLayoutCharacter(char c) {
  return (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '*' ||
         c == ',';
}

bool IsExecutableFormat(std::string_view contents) {
  return contents.starts_with(kElfMagic) || contents.starts_with(kScriptMagic);
}

// The whole file, or nothing when a read fails.
std::optional<std::string> ReadAll(int descriptor) {
  std::string contents;
  std::array<char, 65536> chunk{};
  for (;;) {
    const ssize_t got = read(descriptor, chunk.data(), chunk.size());
    if (got == 0) return contents;
    if (got < 0) {
      if (errno == EINTR) continue;
      return std::nullopt;
    }
    contents.append(chunk.data(), static_cast<std::size_t>(got));
  }
}

}  // namespace

std::string SharedBlockLayout() {
  return "INT16*" + std::to_string(platform::kSharedBlockSize);
}

int16_t OpenFailure(int error, const std::string& name) {
  switch (error) {
    case ENOENT: return MissingFailure(name);
    case ENOTDIR:
    case ENAMETOOLONG:
    case ELOOP: return failure::kPathNotFound;
    case EACCES:
    case EPERM:
    case EISDIR:
    case EAGAIN: return failure::kAccessDenied;
    case EMFILE:
    case ENFILE: return failure::kTooManyFiles;
    case ENXIO:
    case ENODEV:
    case ENOMEDIUM:
    case ENOTCONN:
    case ESTALE: return failure::kDiskNotReady;
    case ENOMEM: return failure::kOutOfMemory;
    default: return failure::kDiskMediaError;  // EIO, and any other fault
  }
}

Opened Open(const std::string& name) {
  int descriptor;
  do {
    // Not blocking, so that a FIFO of that name cannot hang the chain.
    descriptor = open(name.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK);
  } while (descriptor < 0 && errno == EINTR);
  if (descriptor < 0) return {-1, OpenFailure(errno, name)};
  struct stat status {};
  if (fstat(descriptor, &status) != 0 || S_ISDIR(status.st_mode)) {
    close(descriptor);
    return {-1, failure::kAccessDenied};
  }
  return {descriptor, 0};
}

std::optional<std::string_view> DeclaredLayout(std::string_view contents) {
  for (std::size_t at = contents.find(kDeclarationMarker);
       at != std::string_view::npos;
       at = contents.find(kDeclarationMarker, at + 1)) {
    const std::size_t start = at + kDeclarationMarker.size();
    std::size_t end = start;
    while (end < contents.size() && end - start <= kLongestLayout &&
           IsLayoutCharacter(contents[end]))
      ++end;
    if (end > start && end < contents.size() && contents[end] == ';')
      return contents.substr(start, end - start);
  }
  return std::nullopt;
}

int16_t CheckAndClose(int descriptor, std::string_view layout) {
  // Only a regular file can be a program; a device could be read forever.
  struct stat status {};
  if (fstat(descriptor, &status) != 0 || !S_ISREG(status.st_mode)) {
    close(descriptor);
    return failure::kNotAModule;
  }
  const std::optional<std::string> contents = ReadAll(descriptor);
  close(descriptor);
  if (!contents) return failure::kDiskMediaError;
  if (!IsExecutableFormat(*contents)) return failure::kNotAModule;
  return DeclaredLayout(*contents) == layout ? 0
                                             : failure::kSharedBlockMismatch;
}

std::string AbsolutePath(const std::string& name) {
  if (name.starts_with('/')) return name;
  std::array<char, PATH_MAX> directory{};
  if (getcwd(directory.data(), directory.size()) == nullptr) return name;
  return std::string(directory.data()) + "/" + name;
}

bool MayExecute(const std::string& path) {
  return access(path.c_str(), X_OK) == 0;
}

}  // namespace pc::module_file
