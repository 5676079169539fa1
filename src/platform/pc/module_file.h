// Module files on Linux: opening one with the failure numbers of DOS,
// copying it into sealed memory, and checking that the copy is a module the
// host can start which declares the shared block the chain carries.
//
// A module is an ELF binary or a "#!" script that declares its shared
// block (platform/module_declaration.h). Only the first kMostScanned bytes
// of a file are searched for the declaration.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "platform/module_declaration.h"

namespace pc::module_file {

// The file is read in pieces of kScanPiece bytes, and no further than
// kMostScanned bytes, so that neither a huge file nor an endless one can
// hold the chain up or fill the memory.
inline constexpr std::size_t kScanPiece = 64 * 1024;
inline constexpr std::size_t kMostScanned = 16 * 1024 * 1024;
// A module is copied whole into memory: no larger than this.
inline constexpr std::size_t kMostModuleSize = 256 * 1024 * 1024;

// The layout of platform::SharedBlock as a declaration names it.
std::string SharedBlockLayout();

// Why a module file is refused: the failure number (0: not refused) and the
// reason its report gives, which follows the file's name ("is a folder").
struct Refusal {
  int16_t failure = 0;
  std::string reason;
};

struct Opened {
  int descriptor = -1;  // open for reading when not refused
  Refusal refusal;
};

// Opens `name` for reading (close-on-exec); a directory is refused as
// access denied.
Opened Open(const std::string& name);

// The failure number for `error` (an errno value) from opening `name`.
int16_t OpenFailure(int error, const std::string& name);

// The open module file `name` copied whole into a memory file sealed
// against any change (F_SEAL_WRITE, F_SEAL_GROW, F_SEAL_SHRINK,
// F_SEAL_SEAL), open close-on-exec: the copy is what is checked and
// started, so that rewriting the file after this changes nothing that
// runs. Refused when the file is not a regular one (not a module), is
// larger than kMostModuleSize or finds no memory (out of memory, too many
// files), or cannot be read (disk media error).
struct Sealed {
  int descriptor = -1;  // the copy, when not refused
  Refusal refusal;
};
Sealed SealedCopy(int file, const std::string& name);

// The failure number for `error` (an errno value) from making or filling
// the memory file: too many files, out of memory, or not started where the
// host allows no executable memory files (EACCES, EPERM).
int16_t CopyFailure(int error);

// Reads the open module file from its start, leaving it open. Not refused
// when it is in an executable format declaring `layout`; otherwise not a
// module, a different shared block (or none found), or a disk media error
// when it cannot be read.
Refusal Check(int descriptor, std::string_view layout);

// Whether the host can start the module: refused as not started when this
// process may not execute `file` (the module file as opened), or when the
// interpreter that `content` (its sealed copy) names is missing or may not
// be executed.
Refusal CheckStart(int file, int content);

// Whether the open file starts as a "#!" script.
bool IsScript(int descriptor);

// The folder holding `path`: "." for a bare name, "/" at the root.
std::string DirectoryOf(const std::string& path);

// `name` made absolute against the current directory.
std::string AbsolutePath(const std::string& name);

}  // namespace pc::module_file
