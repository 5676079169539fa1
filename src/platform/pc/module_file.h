// Module files on Linux: opening one with the failure numbers of DOS, and
// checking that it is a module the host can start which declares the
// shared block the chain carries.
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

using platform::module_declaration::kDeclarationMarker;
// The file is read in pieces of kScanPiece bytes, and no further than
// kMostScanned bytes, so that neither a huge file nor an endless one can
// hold the chain up or fill the memory.
inline constexpr std::size_t kScanPiece = 64 * 1024;
inline constexpr std::size_t kMostScanned = 16 * 1024 * 1024;

// The layout of platform::SharedBlock as a declaration names it.
std::string SharedBlockLayout();

struct Opened {
  int descriptor = -1;  // open for reading when failure is 0
  int16_t failure = 0;
};

// Opens `name` for reading (close-on-exec); a directory is refused as
// access denied.
Opened Open(const std::string& name);

// The failure number for `error` (an errno value) from opening `name`.
int16_t OpenFailure(int error, const std::string& name);

// Reads the open module file, leaving it open. 0 when it is a regular file
// in an executable format declaring `layout`; otherwise not a module, a
// different shared block (or none found), or a disk media error when it
// cannot be read.
int16_t Check(int descriptor, std::string_view layout);

// The layout named by the first declaration in `contents`.
std::optional<std::string_view> DeclaredLayout(std::string_view contents);

// Whether the open file starts as a "#!" script.
bool IsScript(int descriptor);

// Whether this process may execute the open file.
bool MayExecute(int descriptor);

// `name` made absolute against the current directory.
std::string AbsolutePath(const std::string& name);

}  // namespace pc::module_file
