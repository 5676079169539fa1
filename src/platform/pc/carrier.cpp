// The carrier is two environment entries:
//   CHAIN_SHARED_BLOCK=v1,v2,...         the values in decimal, in order
//   CHAIN_SCREEN=row,col,fg,bg,CELLS     cursor, colours, then 2000 cells
//                                        as 4 hex digits each, row by row
#include "platform/pc/carrier.h"

#include <fcntl.h>
#include <unistd.h>

#include <array>
#include <cerrno>
#include <charconv>
#include <cstdlib>
#include <new>
#include <string_view>

#include "platform/failures.h"
#include "platform/number_text.h"
#include "platform/pc/module_file_check.h"

extern char** environ;

namespace pc::carrier {
namespace {

constexpr std::string_view kSharedName = "CHAIN_SHARED_BLOCK";
constexpr std::string_view kScreenName = "CHAIN_SCREEN";
constexpr int kCellDigits = 4;
constexpr char kHexDigits[] = "0123456789ABCDEF";

std::string Entry(std::string_view name, std::string_view value) {
  std::string entry(name);
  entry += '=';
  entry += value;
  return entry;
}

// Requiring '=' right after the name keeps an unrelated variable such as CHAIN_SCREENS from being
// taken for a carrier entry.
bool IsCarrierEntry(std::string_view entry) {
  for (const std::string_view name : {kSharedName, kScreenName})
    if (entry.starts_with(name) && entry.size() > name.size() &&
        entry[name.size()] == '=')
      return true;
  return false;
}

// The view points into the environment itself, so it holds only while that variable is left
// unchanged. A variable set to nothing gives an empty view, not nullopt.
std::optional<std::string_view> Variable(std::string_view name) {
  const char* value = std::getenv(std::string(name).c_str());
  if (value == nullptr) return std::nullopt;
  return std::string_view(value);
}

// Reads a decimal number in [low, high] up to `separator` (or the end when
// it is 0), and moves `text` past both.
std::optional<int> TakeNumber(std::string_view& text, int low, int high,
                              char separator) {
  // When the separator check below fails, `text` has already moved past the digits, so a caller
  // must give up rather than try again.
  const std::optional<int16_t> value = platform::TakeNumber(text, low, high);
  if (!value) return std::nullopt;
  if (separator != 0) {
    if (text.empty() || text.front() != separator) return std::nullopt;
    text.remove_prefix(1);
  } else if (!text.empty()) {
    return std::nullopt;
  }
  return *value;
}

std::string EncodeShared(std::span<const int16_t> shared) {
  std::array<char, platform::kLongestDecimalBlock> value;
  return {value.data(), platform::WriteDecimalBlock(shared, value)};
}

std::string EncodeScreen(const ScreenState& screen) {
  std::string value = std::to_string(screen.row) + ',' +
                      std::to_string(screen.col) + ',' +
                      std::to_string(screen.foreground) + ',' +
                      std::to_string(screen.background) + ',';
  // The highest digit goes first: cell 0x1F41 is shifted by 12, 8, 4 and 0 and gives "1F41". The
  // fixed width lets ReceivedScreen find each cell by position, without separators.
  for (const std::uint16_t cell : screen.cells)
    for (int shift = 12; shift >= 0; shift -= 4)
      value += kHexDigits[(cell >> shift) & 0xF];
  return value;
}

std::optional<std::uint16_t> HexWord(std::string_view digits) {
  std::uint16_t word = 0;
  const auto [end, error] =
      std::from_chars(digits.data(), digits.data() + digits.size(), word, 16);
  // from_chars stops quietly at the first character that is not a hex digit, so "1G00" would read
  // as 1; comparing `end` rejects it.
  if (error != std::errc() || end != digits.data() + digits.size())
    return std::nullopt;
  return word;
}

}  // namespace

std::vector<std::string> Encode(std::span<const int16_t> shared,
                                const ScreenState& screen) {
  return {Entry(kSharedName, EncodeShared(shared)),
          Entry(kScreenName, EncodeScreen(screen))};
}

std::optional<platform::CarriedBlock> ReceivedValues() {
  std::optional<std::string_view> text = Variable(kSharedName);
  if (!text) return std::nullopt;
  platform::CarriedBlock block;
  // Text left over after the block makes the whole entry malformed.
  if (!platform::TakeDecimalBlock(*text, block) || !text->empty())
    return std::nullopt;
  return block;
}

std::optional<ScreenState> ReceivedScreen() {
  std::optional<std::string_view> text = Variable(kScreenName);
  if (!text) return std::nullopt;
  ScreenState screen;
  // Each field is read only if the one before it succeeded, so a value in `back` proves that all
  // four are present.
  const auto row = TakeNumber(*text, 1, platform::kScreenRows, ',');
  const auto col =
      row ? TakeNumber(*text, 1, platform::kScreenColumns, ',') : std::nullopt;
  const auto fore = col ? TakeNumber(*text, 0, 31, ',') : std::nullopt;
  const auto back = fore ? TakeNumber(*text, 0, 7, ',') : std::nullopt;
  // This exact size keeps every substr in the loop below within the text: 2000 cells need 8000
  // digits.
  if (!back || text->size() != screen.cells.size() * kCellDigits)
    return std::nullopt;
  screen.row = static_cast<int16_t>(*row);
  screen.col = static_cast<int16_t>(*col);
  screen.foreground = static_cast<int16_t>(*fore);
  screen.background = static_cast<int16_t>(*back);
  for (std::size_t i = 0; i < screen.cells.size(); ++i) {
    const auto word = HexWord(text->substr(i * kCellDigits, kCellDigits));
    if (!word) return std::nullopt;
    screen.cells[i] = *word;
  }
  return screen;
}

// The handler covers the whole body, so running out of memory at any step before the exec is
// returned as ENOMEM instead of thrown.
int ExecModule(const Replacement& replacement) try {
  if (replacement.descriptor < 0) return EBADF;
  std::vector<std::string> entries =
      Encode(replacement.block.View(), replacement.screen);
  // Entries this process received itself are left out, or the module would find two of the same
  // name.
  for (char** entry = environ; *entry != nullptr; ++entry)
    if (!IsCarrierEntry(*entry)) entries.emplace_back(*entry);
  // The pointers are taken only once `entries` is complete: growing it can move the strings and
  // leave earlier pointers dangling.
  std::vector<char*> environment;
  for (std::string& entry : entries) environment.push_back(entry.data());
  environment.push_back(nullptr);
  std::string path = replacement.path;
  char* arguments[] = {path.data(), nullptr};
  // The interpreter of a script opens it again as /dev/fd/<descriptor>, so
  // for a script the descriptor has to stay open across the exec; a
  // descriptor closed on exec would leave it nothing to open (ENOENT).
  if (module_file::IsScript(replacement.descriptor) &&
      fcntl(replacement.descriptor, F_SETFD, 0) != 0)
    return errno;
  // On success this does not return, so reaching the next line means failure. `entries` and `path`
  // must live until here, as the arrays point into them.
  execveat(replacement.descriptor, "", arguments, environment.data(),
           AT_EMPTY_PATH);
  return errno;
} catch (const std::bad_alloc&) {
  return ENOMEM;
}

// Anything but ENOMEM, such as EBADF or ENOENT, counts as a module not started.
int16_t ExecFailure(int error) {
  return error == ENOMEM ? platform::failure::kOutOfMemory
                         : platform::failure::kModuleNotStarted;
}

}  // namespace pc::carrier
