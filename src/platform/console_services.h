// The console services of platform.h all go to one Console: each platform
// implementation says which, and console_services.cpp forwards to it.
#pragma once

#include "platform/console.h"

namespace platform {

Console& TheConsole();

}  // namespace platform
