// The command tail from the program segment prefix (offset 80h): a length
// byte and up to 126 characters, ended by a carriage return.
#pragma once

#include <string_view>

namespace dos {

// Copies the tail, before anything (a file search) can overwrite it.
void ReadCommandTail();

// The tail with its leading blanks removed.
std::string_view CommandTail();

}  // namespace dos
