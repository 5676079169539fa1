// CHAINT.COM: chains to the module file named on its command line with
// failure trapping on and prints the number the chain returns. With
// "/FULL" before the name it first opens files until DOS has no handle
// left; with "/BREAK" it first raises the break interrupt (INT 1Bh), as
// Ctrl+Break does.
#include <string_view>

#include "platform/dos/dos_files.h"
#include "platform/platform.h"
#include "platform/usage.h"

namespace {

constexpr std::string_view kFullSwitch = "/FULL ";
constexpr std::string_view kBreakSwitch = "/BREAK ";
constexpr std::uint16_t kNoHandleLeft = 4;
constexpr int kMostFiles = 300;

void UseUpHandles(std::string_view name) {
  for (int i = 0; i < kMostFiles; ++i) {
    const dos::FileResult opened = dos::OpenForReading(name);
    if (opened.failed && opened.value == kNoHandleLeft) return;
  }
}

void PrintNumber(int16_t number) {
  char digits[6];
  int count = 0;
  do {
    digits[count++] = static_cast<char>('0' + number % 10);
    number = static_cast<int16_t>(number / 10);
  } while (number != 0);
  while (count > 0)
    dos::WriteStandardOutput(std::string_view(&digits[--count], 1));
}

constexpr std::string_view kUsageLines[] = {
    "Chains to MODULE with failure trapping on and prints the number the",
    "chain returns.",
    "",
};

}  // namespace

const platform::usage::ProgramUsage kProgramUsage = {
    "[/FULL|/BREAK] MODULE", kUsageLines, {}, {}, {}};

void ProgramEntry() {
  std::string_view name = platform::CommandLine();
  if (name.starts_with(kFullSwitch)) {
    name.remove_prefix(kFullSwitch.size());
    UseUpHandles(name);
  }
  if (name.starts_with(kBreakSwitch)) {
    name.remove_prefix(kBreakSwitch.size());
    asm volatile("int $0x1B" ::: "memory");
  }
  platform::TrapFailures(true);
  const int16_t number = platform::Chain(name, platform::SharedBlock{});
  dos::WriteStandardOutput("Chain returned ");
  PrintNumber(number);
  dos::WriteStandardOutput("\r\n");
  platform::Exit(0);
}
