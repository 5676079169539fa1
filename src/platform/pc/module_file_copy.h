// The copy of a module file that is checked and started: the whole file in
// a memory file sealed against any change, so that rewriting the file, or
// putting another in its place, after the copy changes nothing that runs.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

#include "platform/pc/module_file_refusal.h"

namespace pc::module_file {

// A module is copied whole into memory: no larger than this.
inline constexpr std::size_t kMostModuleSize = 256 * 1024 * 1024;

// The open module file `name` copied whole into a memory file sealed
// against any change (F_SEAL_WRITE, F_SEAL_GROW, F_SEAL_SHRINK,
// F_SEAL_SEAL), open close-on-exec. Refused when the file is not a regular
// one (not a module), is larger than kMostModuleSize or finds no memory
// (out of memory, too many files), or cannot be read (disk media error).
struct Sealed {
  int descriptor = -1;  // the copy, when not refused
  Refusal refusal;
};
Sealed SealedCopy(int file, const std::string& name);

// The failure number for `error` (an errno value) from making or filling
// the memory file: too many files, out of memory, or not started where the
// host allows no executable memory files (EACCES, EPERM).
int16_t CopyFailure(int error);

}  // namespace pc::module_file
