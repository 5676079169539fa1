#include "platform/terminal/environment.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "support/scoped_environment.h"
#include "support/temp_folder.h"

namespace {

using terminal::ColorDepth;
using test_support::ScopedEnvironment;

TEST(EnvironmentTest, ColorsFollowNoColorTheConsoleAndColorTerm) {
  struct Case {
    pc::Adapter adapter;
    const char* noColor;
    const char* colorTerm;
    const char* term;
    ColorDepth depth;
  };
  constexpr auto kColor = pc::Adapter::kColor;
  constexpr const char* kXterm = "xterm-256color";
  const Case cases[] = {
      {kColor, nullptr, "truecolor", kXterm, ColorDepth::kTrueColor},
      {kColor, nullptr, "24bit", kXterm, ColorDepth::kTrueColor},
      // 256 colours, or 16 where TERM does not say so.
      {kColor, nullptr, nullptr, kXterm, ColorDepth::kIndexed},
      {kColor, nullptr, "rxvt-xpm", "rxvt-unicode-256color",
       ColorDepth::kIndexed},
      {kColor, nullptr, nullptr, "xterm", ColorDepth::kSixteen},
      {kColor, "1", "truecolor", kXterm, ColorDepth::kMonochrome},
      {kColor, "no", nullptr, kXterm, ColorDepth::kMonochrome},
      // Empty is the same as not set.
      {kColor, "", "truecolor", kXterm, ColorDepth::kTrueColor},
      {pc::Adapter::kMonochrome, nullptr, "truecolor", kXterm,
       ColorDepth::kMonochrome},
      // The Linux console, whatever COLORTERM says.
      {kColor, nullptr, nullptr, "linux", ColorDepth::kLinuxConsole},
      {kColor, nullptr, "truecolor", "linux-16color",
       ColorDepth::kLinuxConsole},
      {kColor, "1", nullptr, "linux", ColorDepth::kMonochrome},
      {kColor, nullptr, nullptr, "linuxterm", ColorDepth::kSixteen},
  };
  for (const Case& c : cases) {
    const ScopedEnvironment noColor("NO_COLOR", c.noColor);
    const ScopedEnvironment colorTerm("COLORTERM", c.colorTerm);
    const ScopedEnvironment term("TERM", c.term);
    EXPECT_EQ(terminal::DepthFromEnvironment(c.adapter), c.depth)
        << "NO_COLOR=" << (c.noColor ? c.noColor : "(unset)")
        << " COLORTERM=" << (c.colorTerm ? c.colorTerm : "(unset)")
        << " TERM=" << c.term;
  }
}

// Low byte first, as compiled terminfo stores its numbers: 0432 (0x011A) becomes 1A 01, and -1
// becomes FF FF, the mark of an absent capability.
void Put16(std::vector<unsigned char>& bytes, int value) {
  bytes.push_back(static_cast<unsigned char>(value & 0xFF));
  bytes.push_back(static_cast<unsigned char>(value >> 8 & 0xFF));
}

// A compiled terminfo entry with one boolean, one number and the first 11
// string capabilities, of which only cursor addressing may be present.
std::vector<unsigned char> CompiledEntry(bool wideNumbers, bool cup) {
  const std::string names = "fixture|a test terminal";
  const std::string cupText = "\x1b[%i%p1%d;%p2%dH";
  std::vector<unsigned char> bytes;
  // The magic number tells the reader the width of the numbers section: 01036 for 32-bit numbers,
  // 0432 for 16-bit.
  Put16(bytes, wideNumbers ? 01036 : 0432);
  Put16(bytes, static_cast<int>(names.size() + 1));
  Put16(bytes, 1);   // booleans
  Put16(bytes, 1);   // numbers
  Put16(bytes, 11);  // strings
  Put16(bytes, static_cast<int>(cupText.size() + 1));
  bytes.insert(bytes.end(), names.begin(), names.end());
  bytes.push_back(0);
  bytes.push_back(1);  // auto margins
  // Numbers must start at an even offset. Here 12 header bytes, 24 of names and 1 boolean make 37,
  // so one byte of padding is added.
  if (bytes.size() % 2 != 0) bytes.push_back(0);
  Put16(bytes, 80);  // columns
  // The high half of a 32-bit 80; string offsets stay 16 bits wide in both formats.
  if (wideNumbers) Put16(bytes, 0);
  for (int string = 0; string < 10; ++string) Put16(bytes, -1);
  // Offset 0 in the string table, or absent. The text itself is written either way, so only this
  // offset tells the two kinds of entry apart.
  Put16(bytes, cup ? 0 : -1);
  bytes.insert(bytes.end(), cupText.begin(), cupText.end());
  bytes.push_back(0);
  return bytes;
}

void Write(const std::filesystem::path& path,
           const std::vector<unsigned char>& bytes) {
  std::filesystem::create_directories(path.parent_path());
  std::ofstream(path, std::ios::binary)
      .write(reinterpret_cast<const char*>(bytes.data()),
             static_cast<std::streamsize>(bytes.size()));
}

TEST(EnvironmentTest, ATerminalThatCannotPlaceTheCursorIsKnown) {
  const test_support::TempFolder terminfo("terminfo");
  const auto& folder = terminfo.path();
  Write(folder / "f" / "fixture-cup", CompiledEntry(false, true));
  Write(folder / "f" / "fixture-no-cup", CompiledEntry(false, false));
  Write(folder / "f" / "fixture-wide-cup", CompiledEntry(true, true));
  Write(folder / "f" / "fixture-wide-no-cup", CompiledEntry(true, false));
  // Some systems name the folders by the letter's code.
  Write(folder / "66" / "fixture-coded-no-cup", CompiledEntry(false, false));
  Write(folder / "f" / "fixture-not-an-entry", {'n', 'o', 'p', 'e'});
  // The other two places are unset so that only the fixtures can answer for the fixture names.
  const ScopedEnvironment own("TERMINFO", folder.c_str());
  const ScopedEnvironment list("TERMINFO_DIRS", nullptr);
  const ScopedEnvironment home("HOME", nullptr);
  const std::pair<const char*, bool> cases[] = {
      {"dumb", false},
      {"fixture-cup", true},
      {"fixture-no-cup", false},
      {"fixture-wide-cup", true},
      {"fixture-wide-no-cup", false},
      {"fixture-coded-no-cup", false},
      // Nothing known: taken to be able to.
      {"fixture-not-an-entry", true},
      {"fixture-missing", true},
      {"", true},
      {nullptr, true},
  };
  for (const auto& [name, places] : cases) {
    const ScopedEnvironment term("TERM", name);
    EXPECT_EQ(terminal::TerminalPlacesCursor(), places)
        << "TERM=" << (name ? name : "(unset)");
  }
  // Found through TERMINFO_DIRS as well.
  const ScopedEnvironment none("TERMINFO", nullptr);
  // The fixture folder comes last, after a missing folder and an empty element, so the search must
  // get past both.
  const ScopedEnvironment dirs("TERMINFO_DIRS",
                               ("/nonexistent::" + folder.string()).c_str());
  const ScopedEnvironment term("TERM", "fixture-no-cup");
  // An entry that is not found gives true, so false shows that this one was really read.
  EXPECT_FALSE(terminal::TerminalPlacesCursor());
}

// An entry that is no regular file is skipped as a missing one, at once:
// a fifo that no one writes, a device that never ends, a folder. The entry
// of the same name in the next folder then counts.
TEST(EnvironmentTest, AnEntryThatIsNoRegularFileIsSkipped) {
  constexpr const char* kNames[] = {"fixture-folder", "fixture-fifo",
                                    "fixture-device"};
  const test_support::TempFolder own("terminfo");
  const test_support::TempFolder next("terminfo");
  const std::filesystem::path first = own.path() / "f";
  std::filesystem::create_directories(first / "fixture-folder");
  ASSERT_EQ(mkfifo((first / "fixture-fifo").c_str(), 0644), 0);
  std::filesystem::create_symlink("/dev/zero", first / "fixture-device");
  for (const char* name : kNames)
    Write(next.path() / "f" / name, CompiledEntry(false, false));
  const ScopedEnvironment terminfo("TERMINFO", own.path().c_str());
  const ScopedEnvironment list("TERMINFO_DIRS", next.path().c_str());
  const ScopedEnvironment home("HOME", nullptr);
  for (const char* name :
       {"fixture-folder", "fixture-fifo", "fixture-device"}) {
    const ScopedEnvironment term("TERM", name);
    // In a child, so that a wait that never ends, or a read that never
    // does, fails the test instead of holding it.
    EXPECT_EXIT(
        {
          alarm(5);
          std::_Exit(terminal::TerminalPlacesCursor() ? 1 : 0);
        },
        testing::ExitedWithCode(0), "")
        << name;
  }
}

}  // namespace
