// The command tail from the program segment prefix (offset 80h): a length
// byte and the characters, ended by a carriage return, in the 127 bytes
// from offset 81h.
#pragma once

#include <string_view>

namespace dos {

// Copies the tail, before anything (a file search) can overwrite it.
void ReadCommandTail();

// The tail with its leading blanks removed.
std::string_view CommandTail();

}  // namespace dos
