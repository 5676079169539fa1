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
// one (not a module), is larger than kMostModuleSize or than the file-size
// limit, or finds no memory (out of memory, too many files), when the host
// allows no sealed executable memory file (not started), when it cannot be read
// or changes while it is read (disk media error), or when it leaves its name
// meanwhile (Vanished()).
struct Sealed {
  int descriptor = -1;  // the copy, when not refused
  Refusal refusal;
};
Sealed SealedCopy(int file, const std::string& name);

// The failure number for `error` (an errno value) from making the memory
// file: too many files, out of memory, or not started where the host
// allows no executable memory files (ENOSYS, EINVAL, EACCES and the rest).
int16_t MemoryFileFailure(int error);

}  // namespace pc::module_file
