#include "platform/pc/module_file.h"

#include <elf.h>
#include <fcntl.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <bit>
#include <cerrno>
#include <climits>
#include <cstring>
#include <vector>

#include "platform/failures.h"
#include "platform/platform.h"

namespace pc::module_file {
namespace {

namespace failure = platform::failure;

constexpr int kMostLinksFollowed = 40;
constexpr std::string_view kElfMagic =
    "\x7f"
    "ELF";
constexpr std::string_view kScriptMagic = "#!";
// What the kernel reads of a script's first line for its interpreter.
constexpr std::size_t kScriptLineRead = 256;
// More program headers than this are no program's.
constexpr unsigned kMostProgramHeaders = 1024;

// Older headers lack it; older kernels refuse it (EINVAL) and make every
// memory file executable.
#ifndef MFD_EXEC
#define MFD_EXEC 0x0010U
#endif
constexpr int kSeals = F_SEAL_WRITE | F_SEAL_GROW | F_SEAL_SHRINK | F_SEAL_SEAL;
// Memory files carry a name for /proc; the kernel takes up to 249 bytes.
constexpr std::size_t kLongestMemoryFileName = 200;

// A refusal whose reason is what `what` met, as the host names `error`.
Refusal HostRefusal(int16_t failure, std::string_view what, int error) {
  return {failure, std::string(what) + ": " + std::strerror(error)};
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

bool IsExecutableFormat(std::string_view contents) {
  return contents.starts_with(kElfMagic) || contents.starts_with(kScriptMagic);
}

// Appends up to `most` bytes of the file to `text`: how many, 0 at the
// end, or -1 when the read fails.
ssize_t ReadMore(int descriptor, std::string& text, std::size_t most) {
  const std::size_t before = text.size();
  text.resize(before + most);
  ssize_t got;
  do {
    got = read(descriptor, text.data() + before, most);
  } while (got < 0 && errno == EINTR);
  text.resize(before + static_cast<std::size_t>(got > 0 ? got : 0));
  return got;
}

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
  std::vector<char> piece(kScanPiece);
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
    if (!WriteAll(copy, piece.data(), count, static_cast<off_t>(copied)))
      return HostRefusal(CopyFailure(errno), "cannot be copied into memory",
                         errno);
    copied += count;
  }
}

}  // namespace

int16_t CopyFailure(int error) {
  switch (error) {
    case EMFILE:
    case ENFILE: return failure::kTooManyFiles;
    case EACCES:
    case EPERM: return failure::kModuleNotStarted;
    default: return failure::kOutOfMemory;  // ENOMEM, ENOSPC and the rest
  }
}

std::string SharedBlockLayout() {
  return std::string(platform::module_declaration::kSharedBlockLayout);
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

// Reads piece by piece, keeping only what a declaration could still start
// in, and stops at the first declaration or after kMostScanned bytes.
Sealed SealedCopy(int file, const std::string& name) {
  // Only a regular file can be a program; a device could be read forever.
  struct stat status {};
  if (fstat(file, &status) != 0 || !S_ISREG(status.st_mode))
    return {-1, {failure::kNotAModule, "is not a regular file"}};
  if (static_cast<std::uintmax_t>(status.st_size) > kMostModuleSize)
    return {-1, TooLarge()};
  const int copy = CreateMemoryFile(name);
  if (copy < 0 && CopyFailure(errno) == failure::kModuleNotStarted)
    return {-1,
            {failure::kModuleNotStarted,
             "cannot be started: the system allows no executable memory "
             "files (vm.memfd_noexec)"}};
  if (copy < 0)
    return {-1, HostRefusal(CopyFailure(errno), "cannot be copied into memory",
                            errno)};
  Refusal refusal = CopyInto(file, copy);
  if (refusal.failure == 0 && fcntl(copy, F_ADD_SEALS, kSeals) != 0)
    refusal =
        HostRefusal(failure::kOutOfMemory, "cannot be sealed in memory", errno);
  if (refusal.failure != 0) {
    close(copy);
    return {-1, refusal};
  }
  return {copy, {}};
}

Refusal Check(int descriptor, std::string_view layout) {
  if (lseek(descriptor, 0, SEEK_SET) != 0)
    return HostRefusal(failure::kDiskMediaError, "cannot be read", errno);
  std::string text;
  std::size_t scanned = 0;
  bool formatSeen = false;
  for (;;) {
    const std::size_t most = std::min(kScanPiece, kMostScanned - scanned);
    const ssize_t got = most == 0 ? 0 : ReadMore(descriptor, text, most);
    if (got < 0)
      return HostRefusal(failure::kDiskMediaError, "cannot be read", errno);
    scanned += static_cast<std::size_t>(got);
    const bool complete = got == 0;
    if (!formatSeen && (complete || text.size() >= kElfMagic.size())) {
      if (!IsExecutableFormat(text))
        return {failure::kNotAModule,
                "is neither an ELF program nor a \"#!\" script"};
      formatSeen = true;
    }
    const auto scan = platform::module_declaration::ScanText(text, complete);
    if (scan.layout && *scan.layout == layout) return {};
    if (scan.layout)
      return {failure::kSharedBlockMismatch,
              "declares the shared block " + std::string(*scan.layout) +
                  ", not " + std::string(layout)};
    if (complete)
      return {failure::kSharedBlockMismatch, "declares no shared block"};
    text.erase(0, scan.undecidedFrom);
  }
}

bool IsScript(int descriptor) {
  std::array<char, kScriptMagic.size()> start{};
  return pread(descriptor, start.data(), start.size(), 0) ==
             static_cast<ssize_t>(start.size()) &&
         std::string_view(start.data(), start.size()) == kScriptMagic;
}

namespace {

// The program interpreter (PT_INTERP) of an ELF program of class `Header`;
// empty for a static program, or one whose headers make no sense.
template <typename Header, typename ProgramHeader>
std::string ElfInterpreter(int descriptor) {
  Header header{};
  if (pread(descriptor, &header, sizeof header, 0) != sizeof header ||
      header.e_phentsize != sizeof(ProgramHeader) ||
      header.e_phnum > kMostProgramHeaders)
    return {};
  for (unsigned i = 0; i < header.e_phnum; ++i) {
    ProgramHeader entry{};
    const auto at = static_cast<off_t>(header.e_phoff + i * sizeof entry);
    if (pread(descriptor, &entry, sizeof entry, at) != sizeof entry) return {};
    if (entry.p_type != PT_INTERP) continue;
    if (entry.p_filesz == 0 || entry.p_filesz > PATH_MAX) return {};
    std::string path(entry.p_filesz, '\0');
    if (pread(descriptor, path.data(), path.size(),
              static_cast<off_t>(entry.p_offset)) !=
        static_cast<ssize_t>(path.size()))
      return {};
    path.resize(std::strlen(path.c_str()));  // up to its terminating zero
    return path;
  }
  return {};
}

// The interpreter the host starts the open file with: the one a "#!"
// script names on its first line, or an ELF program's loader (PT_INTERP).
// Empty when it names none (a static program).
std::string Interpreter(int descriptor) {
  std::array<unsigned char, EI_NIDENT> identity{};
  if (pread(descriptor, identity.data(), identity.size(), 0) ==
          static_cast<ssize_t>(identity.size()) &&
      std::memcmp(identity.data(), ELFMAG, SELFMAG) == 0) {
    constexpr unsigned char kHostData =
        std::endian::native == std::endian::little ? ELFDATA2LSB : ELFDATA2MSB;
    if (identity[EI_DATA] != kHostData) return {};
    if (identity[EI_CLASS] == ELFCLASS64)
      return ElfInterpreter<Elf64_Ehdr, Elf64_Phdr>(descriptor);
    if (identity[EI_CLASS] == ELFCLASS32)
      return ElfInterpreter<Elf32_Ehdr, Elf32_Phdr>(descriptor);
    return {};
  }
  std::array<char, kScriptLineRead> start{};
  const ssize_t got = pread(descriptor, start.data(), start.size(), 0);
  const std::string_view line(start.data(),
                              static_cast<std::size_t>(got > 0 ? got : 0));
  if (!line.starts_with(kScriptMagic)) return {};
  const std::size_t from = line.find_first_not_of(" \t", kScriptMagic.size());
  if (from == std::string_view::npos) return {};
  const std::size_t end = line.find_first_of(" \t\n", from);
  return std::string(line.substr(from, end - from));
}

}  // namespace

Refusal CheckStart(int file, int content) {
  if (faccessat(file, "", X_OK, AT_EACCESS | AT_EMPTY_PATH) != 0)
    return {failure::kModuleNotStarted, "is not executable"};
  const std::string interpreter = Interpreter(content);
  if (interpreter.empty() && !IsScript(content)) return {};  // static
  if (interpreter.empty())
    return {failure::kModuleNotStarted,
            "is a script that names no interpreter"};
  if (faccessat(AT_FDCWD, interpreter.c_str(), X_OK, AT_EACCESS) == 0)
    return {};
  const int error = errno;
  return {failure::kModuleNotStarted,
          "names the interpreter " + interpreter +
              (error == ENOENT ? ", which does not exist"
                               : ", which cannot be run: " +
                                     std::string(std::strerror(error)))};
}

std::string DirectoryOf(const std::string& path) {
  const std::size_t slash = path.rfind('/');
  if (slash == std::string::npos) return ".";
  return slash == 0 ? "/" : path.substr(0, slash);
}

std::string AbsolutePath(const std::string& name) {
  if (name.starts_with('/')) return name;
  std::array<char, PATH_MAX> directory{};
  if (getcwd(directory.data(), directory.size()) == nullptr) return name;
  return std::string(directory.data()) + "/" + name;
}

}  // namespace pc::module_file
