/*
 * Shows the pages one after another over the title, following the table in page_content. A page is
 * opened, filled, held for a time or until the space bar, and removed before the next opens.
 */
#include "screens/information_pages.h"

#include "platform/platform.h"
#include "prompts/key_wait.h"
#include "screens/page_content.h"
#include "windows/windows.h"

namespace startup {

namespace {

// Tenths of a second: 2 seconds here and 2.5 for the version window.
constexpr platform::TenthSeconds kPauseAfterTitle{20};
constexpr platform::TenthSeconds kVersionShowing{25};

void WritePageText(const PageText& line) {
  if (line.col == kCentered)
    PrintCentered(line.row, line.text);
  else
    PrintAt(line.row, line.col, line.text);
  platform::CheckPoint();
}

void ShowPage(const InformationPage& page) {
  OpenStyledWindow(page.window, page.style);
  platform::CheckPoint();
  for (const PageText& line : page.texts) WritePageText(line);
  // A timed page gets no prompt on its frame.
  if (page.closing == PageClosing::kAfterPause)
    platform::TimedWait(kVersionShowing);
  else
    PressSpaceToGoOn();
  platform::CheckPoint();
  RemoveWindow();
  platform::CheckPoint();
}

}  // namespace

void ShowInformationPages() {
  platform::TimedWait(kPauseAfterTitle);
  platform::CheckPoint();
  for (const InformationPage& page : kInformationPages) ShowPage(page);
}

}  // namespace startup
