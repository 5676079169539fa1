/*
 * Supplies the program's entry point, which goes straight to StartUp, and the help and version
 * texts gathered in kProgramUsage.
 */
#include "flow/start_up.h"
#include "platform/platform.h"
#include "platform/usage.h"
#include "screens/page_content.h"

void ProgramEntry() { startup::StartUp(); }

namespace {

constexpr std::string_view kUsageLines[] = {
    "Shows the course's title, its version and information pages, then",
    "hands over to the course's menu module.",
    "",
    "  /M              the monochrome colours",
};
// These lines restate behaviour set in code: the Esc entry follows the three definitions in
// kEscapeTrap, and the file name follows kMenuModuleFile. Change them together.
constexpr std::string_view kSectionLines[] = {
    "",
    "Keys:",
    "  Space           the next page; at a refusal window, back to the wait",
    "  Esc             straight to the hand-over, also with Caps Lock or Num",
    "                  Lock on (not with both, nor with Shift, Ctrl or Alt)",
    "  Enter           at the recovery dialog: look for the menu module again",
    "  Ctrl+C          ends the course at once, also at the recovery dialog",
    "",
    "Files:",
    "  MENUDOS.TBC     the course's menu module, looked for in the current",
    "                  folder at the hand-over; while it is missing, the",
    "                  recovery dialog asks for Disk #1 and looks again",
};
constexpr std::string_view kStatusLines[] = {
    "  Once the menu module has taken over, its own; before that:",
};
constexpr std::string_view kVersionLines[] = {
    startup::kCourseName, startup::kModuleName, startup::kVersionLine};

}  // namespace

// Filled by position. It stays outside the unnamed namespace, where it would have internal linkage
// and no other file could refer to it.
const platform::usage::ProgramUsage kProgramUsage = {
    "[/M]", kUsageLines, kSectionLines, kStatusLines, kVersionLines};
