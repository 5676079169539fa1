// The end of the start-up module: chains to the menu module, asking for
// Disk #1 as often as the module file is not found. Does not return.
#pragma once

#include <string_view>

namespace startup {

inline constexpr std::string_view kMenuModuleFile = "MENUDOS.TBC";

void HandOver();

}  // namespace startup
