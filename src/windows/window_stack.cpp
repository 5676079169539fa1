#include "windows/window_stack.h"

#include "windows/window_stack_writes.h"

namespace startup {

namespace {

WindowRecords records{};
int16_t count = 0;
SaveCells saveBuffer{};

}  // namespace

void CreateWindowStack() {
  records = WindowRecords{};
  count = 0;
  saveBuffer = SaveCells{};
}

int16_t WindowCount() { return count; }
const WindowRecords& WindowEntries() { return records; }
const WindowRecord& TopWindow() { return records[count]; }
const SaveCells& SaveBuffer() { return saveBuffer; }

void SetWindowCount(int16_t n) { count = n; }

void RecordWindow(int16_t n, const ScreenRect& rect, int16_t attr,
                  FrameStyle frameStyle, Shadow shadow) {
  WindowRecord& record = records[n];
  record.rect = rect;
  record.attr = attr;
  record.frameStyle = frameStyle;
  record.shadow = shadow;
}

// Each window reserves twice as many elements as it saves cells, plus one:
// the reservation counts the two bytes of a cell where the buffer holds one
// element per cell, and keeps one element spare. Kept so, because where each
// later window's cells start, and so when the buffer runs full, follow from
// it. The sum wraps at 16 bits as the stack's 16-bit fields do.
void ReserveSaveCells(int16_t n, const ScreenRect& saved) {
  const auto start = static_cast<std::uint16_t>(records[n].saveStart);
  const auto rows = static_cast<std::uint16_t>(saved.rows);
  const auto cols = static_cast<std::uint16_t>(saved.cols);
  const unsigned next = start + 2u * rows * cols + 1u;
  records[n + 1].saveStart =
      static_cast<int16_t>(static_cast<std::uint16_t>(next));
}

std::uint16_t* SaveCellsOf(int16_t n) {
  return saveBuffer.data() + records[n].saveStart;
}

}  // namespace startup
