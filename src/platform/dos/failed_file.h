// The file a failure of the chain concerns, kept for the failure report.
#pragma once

#include <cstdint>
#include <string_view>

namespace dos {

// Failure `number` concerns `file` (the module file as the chain was given
// it); replaces what was noted before.
void NoteFailedFile(int16_t number, std::string_view file);

// The file noted with failure `number`; empty when the last one noted was
// another failure's, or none was.
std::string_view FailedFile(int16_t number);

}  // namespace dos
