#include "platform/terminal/environment.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdint>
#include <cstdlib>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace terminal {
namespace {

std::string_view Variable(const char* name) {
  const char* value = std::getenv(name);
  return value != nullptr ? value : "";
}

// The compiled terminfo format: a header of six 16-bit little-endian
// numbers, the names, the booleans, the numbers (16- or 32-bit), then the
// string offsets (-1 absent, -2 cancelled) and the strings.
constexpr int kLegacyMagic = 0432;
constexpr int kWideNumbersMagic = 01036;
constexpr int kHeaderBytes = 12;
constexpr int kCursorAddress = 10;  // the string capability "cup"

int Short(const std::vector<unsigned char>& bytes, std::size_t at) {
  return static_cast<std::int16_t>(bytes[at] | bytes[at + 1] << 8);
}

// Whether a compiled entry has cursor addressing; nullopt when the bytes
// are no entry.
std::optional<bool> HasCursorAddress(const std::vector<unsigned char>& bytes) {
  if (bytes.size() < kHeaderBytes) return std::nullopt;
  const int magic = Short(bytes, 0);
  if (magic != kLegacyMagic && magic != kWideNumbersMagic) return std::nullopt;
  const int names = Short(bytes, 2);
  const int booleans = Short(bytes, 4);
  const int numbers = Short(bytes, 6);
  const int strings = Short(bytes, 8);
  if (names < 0 || booleans < 0 || numbers < 0 || strings < 0)
    return std::nullopt;
  if (strings <= kCursorAddress) return false;
  std::size_t at = kHeaderBytes + static_cast<std::size_t>(names + booleans);
  at += at % 2;  // the numbers start on an even byte
  at += static_cast<std::size_t>(numbers) * (magic == kLegacyMagic ? 2 : 4);
  at += 2 * kCursorAddress;
  if (at + 2 > bytes.size()) return std::nullopt;
  return Short(bytes, at) >= 0;
}

// The most bytes read of an entry: the largest the terminal libraries
// compile. Cursor addressing, near the start, is within them in any entry.
constexpr std::size_t kLongestEntry = 32768;

// The first kLongestEntry bytes of the regular file at `path`, nullopt when
// it cannot be read or is no regular file: a fifo or a device, which could
// block or never end, or a folder, counts as no entry. (The platform's own
// calls: a file stream would bring the C++ locale and stream code into
// every program.)
std::optional<std::vector<unsigned char>> EntryBytes(const std::string& path) {
  // Not blocking, so that opening a fifo returns at once.
  const int file =
      open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NOCTTY | O_NONBLOCK);
  if (file < 0) return std::nullopt;
  struct stat status {};
  std::vector<unsigned char> bytes;
  bool readable = fstat(file, &status) == 0 && S_ISREG(status.st_mode);
  // The size fstat gives, so that no read is spent finding the end.
  const std::size_t size =
      readable
          ? std::min(kLongestEntry, static_cast<std::size_t>(status.st_size))
          : 0;
  while (bytes.size() < size) {
    unsigned char chunk[4096];
    const std::size_t wanted = std::min(sizeof chunk, size - bytes.size());
    const ssize_t count = read(file, chunk, wanted);
    if (count < 0 && errno == EINTR) continue;
    readable = count >= 0;
    if (count <= 0) break;
    bytes.insert(bytes.end(), chunk, chunk + count);
  }
  close(file);
  if (!readable) return std::nullopt;
  return bytes;
}

// The folders terminfo entries are looked for in, in the order of the
// terminal libraries.
std::vector<std::string> TerminfoFolders() {
  std::vector<std::string> folders;
  if (const std::string_view own = Variable("TERMINFO"); !own.empty())
    folders.emplace_back(own);
  if (const std::string_view home = Variable("HOME"); !home.empty())
    folders.push_back(std::string(home) + "/.terminfo");
  const std::vector<std::string> system = {"/etc/terminfo", "/lib/terminfo",
                                           "/usr/share/terminfo"};
  std::string_view list = Variable("TERMINFO_DIRS");
  while (!list.empty()) {
    const std::size_t colon = list.find(':');
    const std::string_view folder = list.substr(0, colon);
    if (folder.empty())
      folders.insert(folders.end(), system.begin(), system.end());
    else
      folders.emplace_back(folder);
    list = colon == std::string_view::npos ? "" : list.substr(colon + 1);
  }
  folders.insert(folders.end(), system.begin(), system.end());
  return folders;
}

// The first entry for `name`, under its first letter or (as on some
// systems) that letter's hexadecimal code. Both are tried in every folder,
// also a missing one: a failed open does not say whether the folder, the
// letter's folder or the entry is missing, and asking would cost a call
// wherever the folder is there, more than the second try it could save.
std::optional<bool> EntryHasCursorAddress(const std::string& name) {
  constexpr char kHex[] = "0123456789abcdef";
  const auto first = static_cast<unsigned char>(name[0]);
  const std::string letter(1, name[0]);
  const std::string code = {kHex[first >> 4], kHex[first & 15]};
  for (const std::string& folder : TerminfoFolders()) {
    for (const std::string& sub : {letter, code}) {
      const auto bytes = EntryBytes(folder + '/' + sub + '/' + name);
      if (!bytes) continue;
      if (const auto has = HasCursorAddress(*bytes)) return has;
    }
  }
  return std::nullopt;
}

}  // namespace

pc::Adapter AdapterFromEnvironment() {
  const std::string_view name = Variable("PC_ADAPTER");
  return name == "monochrome" || name == "mono" ? pc::Adapter::kMonochrome
                                                : pc::Adapter::kColor;
}

ColorDepth DepthFromEnvironment(pc::Adapter adapter) {
  if (adapter == pc::Adapter::kMonochrome || !Variable("NO_COLOR").empty())
    return ColorDepth::kMonochrome;
  // The Linux console, whose own terminfo entries (linux, linux-16color)
  // give the bright colours by intensity.
  const std::string_view term = Variable("TERM");
  if (term == "linux" || term.starts_with("linux-"))
    return ColorDepth::kLinuxConsole;
  const std::string_view support = Variable("COLORTERM");
  if (support == "truecolor" || support == "24bit")
    return ColorDepth::kTrueColor;
  return term.ends_with("256color") ? ColorDepth::kIndexed
                                    : ColorDepth::kSixteen;
}

bool TerminalErasesWithBackground() { return std::getenv("STY") == nullptr; }

std::string TerminalName() { return std::string(Variable("TERM")); }

bool TerminalPlacesCursor() {
  const std::string name = TerminalName();
  if (name == "dumb") return false;
  // A name that is no file name has no entry.
  if (name.empty() || name.find('/') != std::string::npos || name[0] == '.')
    return true;
  return EntryHasCursorAddress(name).value_or(true);
}

}  // namespace terminal
