// Whether the sealed copy of a module file is a module the host can start
// that declares the shared block the chain carries.
//
// A module is an ELF binary or a "#!" script that declares its shared
// block (platform/module_declaration.h). Only the first kMostScanned bytes
// of a file are searched for the declaration.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

#include "platform/pc/module_file_refusal.h"

namespace pc::module_file {

// The file is read in pieces of kScanPiece bytes, and no further than
// kMostScanned bytes, so that neither a huge file nor an endless one can
// hold the chain up or fill the memory.
inline constexpr std::size_t kScanPiece = 64 * 1024;
inline constexpr std::size_t kMostScanned = 16 * 1024 * 1024;

// Reads the open module file from its start, leaving it open. Not refused
// when it is in an executable format declaring `layout`; otherwise not a
// module (also an ELF program that ends before the parts its headers
// name), a different shared block (or none found), or a disk media error
// when it cannot be read.
Refusal Check(int descriptor, std::string_view layout);

// Whether the host can start the module: refused as not started when this
// process may not execute `file` (the module file as opened), or when the
// interpreter that `content` (its sealed copy) names is missing or may not
// be executed.
Refusal CheckStart(int file, int content);

// Whether the open file starts as a "#!" script.
bool IsScript(int descriptor);

}  // namespace pc::module_file
