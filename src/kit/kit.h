/// @file
/// The module kit: what a module of the course is built on, in one header,
/// and all of it in namespace `kit`.
///
/// A module defines ProgramEntry and its kProgramUsage (the usage text
/// that --help and --version print) and calls what this header brings:
///
/// - the start, the chain and the end (below): StartModule,
///   StartModuleWith, ChainTo, EndModule;
/// - the console: ClearScreen, SetColor, MoveCursor, Print, LineEnd, on
///   the 80x25 text screen, at the console's cursor;
/// - the keyboard: named keys and ReadNamedKey (kit/keys.h), KeyAvailable,
///   ReadKey, the key trap (DefineKeyTrap, SetKeyTrapTarget) and
///   CheckPoint, which runs a trapped key's target and belongs between any
///   two steps of a module;
/// - direct video: SaveRegion, RestoreRegion, FillRegion, WriteText,
///   WriteTextCentered, one cell per retrace, in screen coordinates;
/// - windows: OpenWindow, OpenStyledWindow (presets 1-5), RemoveWindow,
///   and PrintAt, PrintCentered, PrintOnFrame in window coordinates;
/// - the prompts: PressSpaceToGoOn, PressAnyKeyToEnd, WaitForSpaceBar,
///   WaitForAnyKey, WaitForKey, Beep;
/// - the widgets: RunMenu (kit/menu.h), ViewText (kit/text_viewer.h), Ask
///   and AskYesNo (kit/question.h), HelpLine (kit/help_line.h), ReadField
///   (kit/text_field.h);
/// - colours: ColorAttribute, named colours (kit/colors.h), the palette the
///   presets and prompts draw in, which StartModule sets from the hand-over;
/// - the hand-over's twelve values: their places and names, the hand-over
///   code, ColorSetOf, HandOverBlockFor;
/// - numbers: NumberText, TakeNumber; a block layout's ValueCount.
///
/// Screen coordinates count rows 1-25 and columns 1-80 from the screen's
/// top left; window coordinates count from the top window's top-left frame
/// corner, which is row 0, column 0, so that (1, 1) is the first cell
/// inside the frame.
///
/// Everything here is freestanding: no heap, no exceptions, 16-bit values.
#pragma once

#include <cstdint>
#include <span>
#include <string_view>

#include "kit/colors.h"
#include "kit/help_line.h"
#include "kit/keys.h"
#include "kit/menu.h"
#include "kit/question.h"
#include "kit/text_field.h"
#include "kit/text_viewer.h"
#include "palette/hand_over_contract.h"
#include "palette/palette.h"
#include "platform/failures.h"
#include "platform/module_declaration.h"
#include "platform/number_text.h"
#include "platform/platform.h"
#include "platform/usage.h"
#include "prompts/key_wait.h"
#include "prompts/refusal_window.h"
#include "video/direct_video.h"
#include "windows/windows.h"

namespace kit {

/// @name The platform's services a module calls
/// @{
using platform::CheckPoint;
using platform::ClearScreen;
using platform::DefineKeyTrap;
using platform::Exit;
using platform::Fail;
using platform::kEscCharacter;
using platform::kEscScanCode;
using platform::KeyAvailable;
using platform::KeyCode;
using platform::kScreenColumns;
using platform::kScreenRows;
using platform::kSharedBlockLayout;
using platform::kSharedBlockSize;
using platform::LineEnd;
using platform::MoveCursor;
using platform::NumberText;
using platform::Print;
using platform::ReadKey;
using platform::SetColor;
using platform::SetKeyTrapTarget;
using platform::SharedBlock;
using platform::TakeNumber;
using platform::TenthSeconds;
using platform::TimedWait;
using platform::Tone;
using platform::TrapTarget;
using platform::UpperCase;
using platform::module_declaration::ValueCount;
namespace failure = platform::failure;
namespace keyflags = platform::keyflags;
namespace usage = platform::usage;
/// @}

/// @name The system's video, windows, prompts and palette
/// @{
using startup::Beep;
using startup::ColorAttribute;
using startup::ColorSet;
using startup::ColorSetOf;
using startup::FillRegion;
using startup::FramePosition;
using startup::FrameStyle;
using startup::Growth;
using startup::HandOverBlockFor;
using startup::kBlankCharacter;
using startup::kColorSet;
using startup::kContinuePrompt;
using startup::kEndPrompt;
using startup::kFirstPalettePlace;
using startup::kHandOverCode;
using startup::kHandOverCodePlace;
using startup::kMenuStartItemPlace;
using startup::kMonochromeSet;
using startup::kRefusalPrompt;
using startup::kSharedValueNames;
using startup::OpenStyledWindow;
using startup::OpenWindow;
using startup::palette;
using startup::PressAnyKeyToEnd;
using startup::PressSpaceToGoOn;
using startup::PrintAt;
using startup::PrintCentered;
using startup::PrintOnFrame;
using startup::RemoveWindow;
using startup::RestoreRegion;
using startup::SaveRegion;
using startup::ScreenRect;
using startup::Shadow;
using startup::ShowRefusalWindow;
using startup::TopWindow;
using startup::WaitForAnyKey;
using startup::WaitForKey;
using startup::WaitForSpaceBar;
using startup::WindowCount;
using startup::WriteText;
using startup::WriteTextCentered;
/// @}

/// How the module was started.
enum class Arrival : std::uint8_t {
  kHandedOver,  ///< by a chain, with the block expected (StartModule: one
                ///< that starts with kHandOverCode)
  kNotChained,  ///< by hand: no block
  kWrongCode,   ///< StartModule: by a chain, with a block of another code
  kOtherBlock,  ///< by a chain, with a block of another size
};

/// What StartModule found.
struct HandOver {
  Arrival arrival;
  SharedBlock block;  ///< all zero unless twelve values arrived
};

/// Call first. Reads the block the module was started with and empties the
/// window stack; handed over, the block's colours become the palette
/// (otherwise the palette stays the start-up module's colour set).
HandOver StartModule();

/// Instead of StartModule, in a module that declares a layout of its own
/// (course_module's SHARED_BLOCK): reads that block into `block`, which has
/// as many places as the layout names values, and empties the window stack.
/// The palette stays the start-up module's colour set. Handed over only
/// with exactly block.size() values; `block` is left alone otherwise.
Arrival StartModuleWith(std::span<int16_t> block);

/// Replaces this module by `moduleFile`, carrying `block`, as the start-up
/// module hands over. Returns only when the file could not be opened: the
/// failure number (kit::failure), with nothing of the screen changed. Once
/// the file is open any failure ends the program with its report.
int16_t ChainTo(std::string_view moduleFile, const SharedBlock& block);

/// The same with `values`, a block of the layout `layout`, which the next
/// module must declare (its course_module's SHARED_BLOCK); a layout that
/// does not name values.size() values ends the program with failure 201,
/// as a module that declares another layout does.
int16_t ChainTo(std::string_view moduleFile, std::string_view layout,
                std::span<const int16_t> values);

/// Ends the module with `status`, leaving a clean screen in every home:
/// every cell a blank in light grey on black, the cursor at the top left.
/// Whatever the module wrote before, on the console or in video memory, is
/// cleared with the rest of the screen.
[[noreturn]] void EndModule(int16_t status);

}  // namespace kit
