/*
 * Creates an empty file once the program has started and, on a key press, copies the text screen
 * to a numbered file. The press arrives in the keyboard interrupt, which only sets a flag; the
 * main program finds it at its next wait and makes the file calls there, because DOS is not
 * reentrant.
 */
#include "platform/dos/test_hooks.h"

#include <array>

#include "platform/dos/dos_files.h"
#include "platform/dos/machine_access.h"
#include "platform/platform.h"

namespace dos::test_hooks {
namespace {

constexpr std::uint8_t kDumpKey = 0x58;  // F12
volatile bool dumpRequested = false;
// The dump goes out a row at a time, so that the test build keeps no copy
// of the whole screen.
std::array<char, platform::kRowBytes> row{};
std::array<char, 16> dumpName{};

void WriteFile(std::string_view name, std::span<const char> contents) {
  const FileResult created = CreateFile(name);
  if (created.failed) return;
  Write(created.value, contents);
  Close(created.value);
}

// C:\DUMPn.BIN for the first n from 1 that does not exist yet.
std::string_view NextDumpName() {
  constexpr std::string_view kStem = "C:\\DUMP";
  constexpr std::string_view kExtension = ".BIN";
  for (int n = 1;; ++n) {
    std::size_t length = 0;
    for (const char c : kStem) dumpName[length++] = c;
    if (n >= 10) dumpName[length++] = static_cast<char>('0' + n / 10);
    dumpName[length++] = static_cast<char>('0' + n % 10);
    for (const char c : kExtension) dumpName[length++] = c;
    const std::string_view name(dumpName.data(), length);
    // Whatever makes the open fail, the name counts as free. The view returned points into
    // dumpName, which the next call overwrites.
    const FileResult opened = OpenForReading(name);
    if (opened.failed) return name;
    Close(opened.value);
  }
}

}  // namespace

void WriteScreen(std::string_view name) {
  const std::uint16_t segment =
      platform::VideoSegmentFor(platform::QueryVideoMode().mode);
  const FileResult created = CreateFile(name);
  if (created.failed) return;
  std::uint16_t offset = 0;
  for (int16_t line = 0; line < platform::kScreenRows; ++line) {
    // The offset runs on from row to row; a cell 1F41h goes out as 41h, then 1Fh.
    for (std::size_t i = 0; i < row.size(); i += 2, offset += 2) {
      const std::uint16_t cell = PeekWord(segment, offset);
      row[i] = static_cast<char>(cell);
      row[i + 1] = static_cast<char>(cell >> 8);
    }
    Write(created.value, row);
  }
  Close(created.value);
}

void OnStarted() { WriteFile("C:\\READY.TXT", std::span<const char>()); }

bool OnKeyPress(std::uint8_t scanCode) {
  if (scanCode != kDumpKey) return false;
  dumpRequested = true;
  // The keyboard handler then takes the press, so neither the key trap nor the BIOS sees it.
  return true;
}

void AtWait() {
  if (!dumpRequested) return;
  // Cleared before the write, so that a press during it asks for another dump.
  dumpRequested = false;
  WriteScreen(NextDumpName());
}

}  // namespace dos::test_hooks
