// The program's name as DOS started it, for the usage text and the failure
// report.
#pragma once

#include <string_view>

namespace dos {

// Without drive, folder and extension ("STARTUP"); "PROGRAM" when DOS
// gives no path (before DOS 3).
std::string_view ProgramName();

}  // namespace dos
