// What a module started by a chain in the page received: the shared block
// and the screen of the module that chained.
#pragma once

#include <optional>

#include "platform/carried_block.h"
#include "platform/pc/screen.h"

namespace web {

struct Carried {
  platform::CarriedBlock block;
  pc::ScreenState screen;
};

// Empty when this module was not started by a chain.
std::optional<Carried> Received();

}  // namespace web
