// A widget's title: centred on its window's top frame line, with a blank
// on either side.
#pragma once

#include <string_view>

namespace kit {

// Writes `title` so on the top window's frame; nothing when it is empty.
void WriteFrameTitle(std::string_view title);

}  // namespace kit
