// The dialog shown when the menu module file is not found.
#pragma once

#include <array>
#include <cstdint>
#include <string_view>

#include "flow/hand_over.h"
#include "video/screen_rect.h"

namespace startup {

struct DialogLine {
  int16_t row;  // window-relative
  int16_t col;
  std::string_view text;
};

struct RecoveryDialogLayout {
  ScreenRect window;
  int16_t style;  // a window preset
  std::array<DialogLine, 4> lines;
  std::string_view refusal;  // shown when a key other than Enter is pressed
};

inline constexpr RecoveryDialogLayout kRecoveryDialog{
    {5, 15, 7, 52},
    4,
    {{
        {1, 2, "I seem to be having trouble finding the file"},
        {2, 2, kMenuModuleFile},
        {4, 2, "Please see that the Disk #1 is in the"},
        {5, 2, "disk drive and press [ENTER]."},
    }},
    "When the proper diskette is in the drive, press [ENTER].",
};

// Opens the dialog, waits for Enter and removes it again.
void AskForFirstDisk();

}  // namespace startup
