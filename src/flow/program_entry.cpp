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
constexpr std::string_view kVersionLines[] = {
    startup::kCourseName, startup::kModuleName, startup::kVersionLine};

}  // namespace

const platform::usage::ProgramUsage kProgramUsage = {"[/M]", kUsageLines,
                                                     kVersionLines};
