// The answer to a command line that asks for the usage text or the version
// (platform/usage.h), on standard output with DOS line ends.
#pragma once

namespace dos {

// True when the command tail asked and the answer is written: the program
// then ends with 0, the screen untouched.
bool AnswerUsageRequest();

}  // namespace dos
