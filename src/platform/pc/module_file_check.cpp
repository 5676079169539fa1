#include "platform/pc/module_file_check.h"

#include <elf.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <bit>
#include <cerrno>
#include <climits>
#include <cstdint>
#include <cstring>

#include "platform/failures.h"
#include "platform/module_declaration.h"

namespace pc::module_file {
namespace {

namespace failure = platform::failure;

constexpr std::string_view kElfMagic =
    "\x7f"
    "ELF";
constexpr std::string_view kScriptMagic = "#!";
// What the kernel reads of a script's first line for its interpreter.
constexpr std::size_t kScriptLineRead = 256;
// More program headers than this are no program's.
constexpr unsigned kMostProgramHeaders = 1024;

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

// The class (ELFCLASS32, ELFCLASS64) of the open file when it is an ELF
// file in the host's byte order, whose headers can be read as they are;
// ELFCLASSNONE for any other file.
unsigned char HostElfClass(int descriptor) {
  constexpr unsigned char kHostData =
      std::endian::native == std::endian::little ? ELFDATA2LSB : ELFDATA2MSB;
  std::array<unsigned char, EI_NIDENT> identity{};
  if (pread(descriptor, identity.data(), identity.size(), 0) !=
          static_cast<ssize_t>(identity.size()) ||
      std::memcmp(identity.data(), ELFMAG, SELFMAG) != 0 ||
      identity[EI_DATA] != kHostData)
    return ELFCLASSNONE;
  return identity[EI_CLASS];
}

// The interpreter the host starts the open file with: the one a "#!"
// script names on its first line, or an ELF program's loader (PT_INTERP).
// Empty when it names none (a static program).
std::string Interpreter(int descriptor) {
  switch (HostElfClass(descriptor)) {
    case ELFCLASS64: return ElfInterpreter<Elf64_Ehdr, Elf64_Phdr>(descriptor);
    case ELFCLASS32: return ElfInterpreter<Elf32_Ehdr, Elf32_Phdr>(descriptor);
    default: break;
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

// Whether the ELF program of class `Header` in the open file ends before
// the parts its headers name: its program headers and the segments they
// describe, and its section headers. Such a copy, a file cut short, would
// start and then fail where the missing part is used.
template <typename Header, typename ProgramHeader>
bool ElfCutShort(int descriptor, std::uintmax_t size) {
  Header header{};
  if (pread(descriptor, &header, sizeof header, 0) != sizeof header)
    return true;
  const auto within = [size](std::uintmax_t at, std::uintmax_t length) {
    return at <= size && length <= size - at;
  };
  const std::uintmax_t programHeaders =
      std::uintmax_t{header.e_phnum} * header.e_phentsize;
  const std::uintmax_t sectionHeaders =
      std::uintmax_t{header.e_shnum} * header.e_shentsize;
  if (!within(header.e_phoff, programHeaders) ||
      (header.e_shoff != 0 && !within(header.e_shoff, sectionHeaders)))
    return true;
  if (header.e_phentsize != sizeof(ProgramHeader) ||
      header.e_phnum > kMostProgramHeaders)
    return false;  // no program of this host; the start refuses it
  for (unsigned i = 0; i < header.e_phnum; ++i) {
    ProgramHeader entry{};
    const auto at = static_cast<off_t>(header.e_phoff + i * sizeof entry);
    if (pread(descriptor, &entry, sizeof entry, at) != sizeof entry ||
        !within(entry.p_offset, entry.p_filesz))
      return true;
  }
  return false;
}

// Whether the open file is an ELF program cut short (ElfCutShort).
bool IsElfCutShort(int descriptor) {
  const unsigned char elfClass = HostElfClass(descriptor);
  struct stat status {};
  if (elfClass == ELFCLASSNONE || fstat(descriptor, &status) != 0) return false;
  const auto size = static_cast<std::uintmax_t>(status.st_size);
  if (elfClass == ELFCLASS64)
    return ElfCutShort<Elf64_Ehdr, Elf64_Phdr>(descriptor, size);
  if (elfClass == ELFCLASS32)
    return ElfCutShort<Elf32_Ehdr, Elf32_Phdr>(descriptor, size);
  return false;
}

}  // namespace

// Reads piece by piece, keeping only what a declaration could still start
// in, and stops at the first declaration or after kMostScanned bytes.
Refusal Check(int descriptor, std::string_view layout) {
  if (IsElfCutShort(descriptor))
    return {failure::kNotAModule,
            "is an ELF program cut short: it ends before parts its headers "
            "name"};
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

}  // namespace pc::module_file
