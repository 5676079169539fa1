// The module kit: what a module of the course is built on, in one header.
// A module defines ProgramEntry (and its kProgramUsage, platform/usage.h)
// and calls what this header brings:
//
// - the console (platform/platform.h): ClearScreen, SetColor, MoveCursor,
//   Print, LineEnd, on the 80x25 text screen;
// - the keyboard and the key trap (platform/platform.h): KeyAvailable,
//   ReadKey, DefineKeyTrap, SetKeyTrapTarget, and CheckPoint, which runs a
//   trapped key's target and belongs between any two steps of a module;
// - direct video (video/direct_video.h): SaveRegion, RestoreRegion,
//   FillRegion, WriteText, WriteTextCentered, one cell per retrace;
// - the window manager (windows/windows.h): OpenWindow, OpenStyledWindow,
//   RemoveWindow, PrintAt, PrintCentered, PrintOnFrame, ColorAttribute;
// - the prompts (prompts/key_wait.h): PressSpaceToGoOn, PressAnyKeyToEnd,
//   WaitForSpaceBar, WaitForAnyKey, WaitForKey;
// - the palette (palette/palette.h): the colour set every window preset and
//   prompt draws in, `palette`, which StartModule sets from the hand-over;
// - the hand-over contract (palette/hand_over_contract.h): the twelve
//   values' places and names, the hand-over code, ColorSetOf;
// - the chain (below and platform/platform.h): ChainTo hands over to the
//   next module with the start-up module's block or with a block of a
//   layout of the module's own (platform/module_declaration.h), which
//   StartModuleWith receives; Exit and Fail end the module.
//
// Everything here is freestanding: no heap, no exceptions, 16-bit values.
#pragma once

#include <cstdint>
#include <span>
#include <string_view>

#include "palette/hand_over_contract.h"
#include "palette/palette.h"
#include "platform/platform.h"
#include "prompts/key_wait.h"
#include "video/direct_video.h"
#include "windows/windows.h"

namespace kit {

// How the module was started.
enum class Arrival : std::uint8_t {
  kHandedOver,  // by a chain, with the block expected (StartModule: one
                // that starts with kHandOverCode)
  kNotChained,  // by hand: no block
  kWrongCode,   // StartModule: by a chain, with a block of another code
  kOtherBlock,  // by a chain, with a block of another size
};

struct HandOver {
  Arrival arrival;
  platform::SharedBlock block;  // all zero unless twelve values arrived
};

// Call first. Reads the block the module was started with and empties the
// window stack; handed over, the block's colours become the palette
// (otherwise the palette stays the start-up module's colour set).
HandOver StartModule();

// Instead of StartModule, in a module that declares a layout of its own
// (course_module's SHARED_BLOCK): reads that block into `block`, which has
// as many places as the layout names values, and empties the window stack.
// The palette stays the start-up module's colour set. Handed over only with
// exactly block.size() values; `block` is left alone otherwise.
Arrival StartModuleWith(std::span<int16_t> block);

// Replaces this module by `moduleFile`, carrying `block`, as the start-up
// module hands over. Returns only when the file could not be opened: the
// failure number (platform/failures.h), with nothing of the screen changed.
// Once the file is open any failure ends the program with its report.
int16_t ChainTo(std::string_view moduleFile,
                const platform::SharedBlock& block);

// The same with `values`, a block of the layout `layout`, which the next
// module must declare (its course_module's SHARED_BLOCK); a layout that does
// not name values.size() values ends the program with failure 201, as a
// module that declares another layout does.
int16_t ChainTo(std::string_view moduleFile, std::string_view layout,
                std::span<const int16_t> values);

// Ends the module with `status`, leaving a clean screen: every cell a
// blank in light grey on black, the cursor at the top left.
[[noreturn]] void EndModule(int16_t status);

}  // namespace kit
