// A stand-in for the course's menu module, built on the module kit: checks
// the hand-over code of the shared block it was handed and shows the
// block's twelve values by name in a window in the colours it carries,
// each colour with a swatch of it on a well of its own; ends on a key with
// a clean screen.
// Without a valid block it says why, waits for a key and fails.
#include <span>
#include <string_view>

#include "kit/kit.h"
#include "screens/page_content.h"

namespace {

constexpr int16_t kNoCarrierStatus = 1;
constexpr int16_t kWrongBlockStatus = 2;

// The window of values: one row per value, the name, the number right
// aligned, and for a colour its swatch: small squares of the colour on a
// black well, or a light grey one for black and dark grey (dark grey on
// black shows nothing on a monochrome monitor), so that a swatch shows
// whatever the window's own background.
constexpr int16_t kWindowStyle = 2;
constexpr kit::ScreenRect kValuesWindow{6, 21, kit::kSharedBlockSize + 2, 40};
constexpr int16_t kNameColumn = 2;
constexpr int16_t kNumberEndColumn = 26;
constexpr int16_t kSwatchColumn = 28;
constexpr std::string_view kSwatch = " \xFE\xFE\xFE\xFE ";
constexpr int16_t kBlack = 0;
constexpr int16_t kLightGrey = 7;
// A colour without its intensity (and blink) bits.
constexpr int16_t kHueBits = 0x07;
constexpr std::string_view kValuesTitle = " Shared block received ";

// A window of lines, with two columns of margin each side.
constexpr int16_t kLinesWindowTop = 8;
constexpr int16_t kLinesMargin = 2;

void ShowValue(int place, int16_t value) {
  const auto row = static_cast<int16_t>(place + 1);
  kit::PrintAt(row, kNameColumn, kit::kSharedValueNames[place]);
  const kit::NumberText number(value);
  kit::PrintAt(row,
               static_cast<int16_t>(kNumberEndColumn -
                                    static_cast<int16_t>(number.View().size())),
               number.View());
  if (place < kit::kFirstPalettePlace) return;
  const kit::ScreenRect window = kit::TopWindow().rect;
  kit::WriteText(static_cast<int16_t>(window.top + row),
                 static_cast<int16_t>(window.left + kSwatchColumn), kSwatch,
                 kit::ColorAttribute(
                     value, (value & kHueBits) == 0 ? kLightGrey : kBlack));
}

void ShowSharedBlock(const kit::SharedBlock& shared) {
  kit::OpenStyledWindow(kValuesWindow, kWindowStyle);
  kit::PrintOnFrame(kit::FramePosition::kTopCenter, kValuesTitle);
  for (int place = 0; place < kit::kSharedBlockSize; ++place) {
    kit::CheckPoint();
    ShowValue(place, shared[place]);
  }
}

// Shows `lines` in a window, then ends with `status` once a key is pressed.
[[noreturn]] void Refuse(std::span<const std::string_view> lines,
                         int16_t status) {
  std::size_t widest = kit::kEndPrompt.size();
  for (const std::string_view line : lines)
    if (line.size() > widest) widest = line.size();
  const auto cols = static_cast<int16_t>(widest + 2 * kLinesMargin + 2);
  const auto rows = static_cast<int16_t>(lines.size() + 2);
  kit::OpenStyledWindow(
      {kLinesWindowTop,
       static_cast<int16_t>((kit::kScreenColumns - cols) / 2 + 1), rows, cols},
      kWindowStyle);
  int16_t row = 1;
  for (const std::string_view line : lines)
    kit::PrintAt(row++, kLinesMargin, line);
  kit::PressAnyKeyToEnd();
  kit::EndModule(status);
}

// Run by hand, outside a chain: what this program is and how it is started.
constexpr std::string_view kNotChainedLines[] = {
    "No shared block received: this is a stand-in for the course's menu",
    "module, which the start-up module starts at its hand-over, passing it",
    "the shared block. Start the course instead: the command zibek-course",
    "once it is installed, or the start-up module in the folder of this file.",
};
constexpr std::string_view kWrongCodeLines[] = {
    "The shared block does not start with the hand-over code.",
};
constexpr std::string_view kOtherBlockLines[] = {
    "The shared block is not the start-up module's twelve values.",
};

constexpr std::string_view kUsageLines[] = {
    "A stand-in for the course's menu module: started by the start-up",
    "module's hand-over, it shows the shared block it received.",
    "",
};
constexpr std::string_view kVersionLines[] = {startup::kCourseName,
                                              "Stand-in menu module"};

}  // namespace

const kit::usage::ProgramUsage kProgramUsage = {
    "", kUsageLines, {}, {}, kVersionLines};

void ProgramEntry() {
  const kit::HandOver handOver = kit::StartModule();
  if (handOver.arrival == kit::Arrival::kNotChained)
    Refuse(kNotChainedLines, kNoCarrierStatus);
  if (handOver.arrival == kit::Arrival::kWrongCode)
    Refuse(kWrongCodeLines, kWrongBlockStatus);
  if (handOver.arrival == kit::Arrival::kOtherBlock)
    Refuse(kOtherBlockLines, kWrongBlockStatus);
  ShowSharedBlock(handOver.block);
  kit::PressAnyKeyToEnd();
  kit::EndModule(0);
}
