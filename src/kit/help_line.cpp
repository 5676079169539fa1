/*
 * Covers one screen row with a text for as long as a HelpLine object lives.
 */
#include "kit/help_line.h"

#include "kit/padded_text.h"
#include "palette/palette.h"
#include "windows/windows.h"

namespace kit {

// covered_ is built before the body runs, so it copies the row before the text goes over it.
HelpLine::HelpLine(std::string_view text)
    : covered_(kHelpLineRow, 1, platform::kScreenColumns) {
  platform::CheckPoint();
  startup::WriteText(kHelpLineRow, 1,
                     PaddedText(platform::kScreenColumns).Put(1, text).View(),
                     startup::ColorAttribute(startup::palette.BannerShadeColor,
                                             startup::palette.FaceColor));
}

HelpLine::~HelpLine() {
  platform::CheckPoint();
  covered_.Restore();
}

}  // namespace kit
