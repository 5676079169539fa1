// Module files on Linux: opening one, with the failure numbers of DOS.
// The steps after it are module_file_copy.h (the sealed copy that runs)
// and module_file_check.h (whether the copy is a module the host can
// start).
#pragma once

#include <cstdint>
#include <string>

#include "platform/pc/module_file_refusal.h"

namespace pc::module_file {

struct Opened {
  int descriptor = -1;  // open for reading when not refused
  Refusal refusal;
};

// Opens `name` for reading (close-on-exec); a directory is refused as
// access denied.
Opened Open(const std::string& name);

// The failure number for `error` (an errno value) from opening `name`.
int16_t OpenFailure(int error, const std::string& name);

// Whether `name` still leads to the open file `file`. A file that leaves
// its name while the chain reads or checks it is refused as Vanished(),
// and the chain then opens the name again.
bool StillNamed(int file, const std::string& name);
Refusal Vanished();

}  // namespace pc::module_file
