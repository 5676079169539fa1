// What a module started by a chain in the page received: the shared block
// and the screen of the module that chained.
#pragma once

#include <optional>

#include "platform/pc/screen.h"
#include "platform/platform.h"

namespace web {

struct Carried {
  platform::SharedBlock shared{};  // the first `values` places
  std::size_t values = 0;
  pc::ScreenState screen;
};

// Empty when this module was not started by a chain.
std::optional<Carried> Received();

}  // namespace web
