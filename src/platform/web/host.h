// The page's host functions, the only imports of a module built for the web
// (import module "host"; host.js defines them). The suspending ones
// (wait, open_module, read_module, replace) return to the module through
// asyncify once the page's promise settles.
#pragma once

#include <cstdint>

#define WEB_HOST_IMPORT(name) \
  [[clang::import_module("host"), clang::import_name(#name)]]

namespace web::host {
extern "C" {

// Milliseconds on the page's clock since this module started.
WEB_HOST_IMPORT(now) double Now();
// Suspends until the page's clock reaches `deadline` milliseconds (no
// limit when negative) or a key is typed, whichever comes first.
WEB_HOST_IMPORT(wait) void Wait(double deadline);
// The next typed key, -1 when none waits: scan code in bits 0-7, character
// in bits 8-15, keyboard flags in bits 16-23.
WEB_HOST_IMPORT(next_key) std::int32_t NextKey();

// The adapter the page asks for: 0 colour, 1 monochrome.
WEB_HOST_IMPORT(adapter) std::int32_t Adapter();
// Tells the page the adapter and its frame period, for the blink rate.
WEB_HOST_IMPORT(display)
void Display(std::int32_t adapter, double framePeriodMilliseconds);
// Copies at most `size` bytes of the command line (code page 437) into
// `text`; returns how many.
WEB_HOST_IMPORT(command_line)
std::int32_t CommandLine(char* text, std::int32_t size);

// A new frame: 2000 cells, character in the low byte.
WEB_HOST_IMPORT(frame) void Frame(const std::uint16_t* cells);
// A tone of `hertz` for `milliseconds` (a hertz of 0 or less is silence).
WEB_HOST_IMPORT(tone) void Tone(std::int32_t hertz, double milliseconds);

// Requests the module file `name` from the page's folder (suspending): the
// HTTP status, or 0 when the request fails without one.
WEB_HOST_IMPORT(open_module)
std::int32_t OpenModule(const char* name, std::int32_t length);
// Reads the body of the module opened last (suspending): its size in
// bytes, or -1 when the body cannot be read.
WEB_HOST_IMPORT(read_module) std::int32_t ReadModule();
// Copies `length` bytes from `offset` of that body into `into`.
WEB_HOST_IMPORT(module_bytes)
void ModuleBytes(std::uint8_t* into, std::int32_t offset, std::int32_t length);
// Starts the module read last in place of this one, carrying the two
// blocks (suspending; this module is never resumed). Returns only when the
// module cannot be started.
WEB_HOST_IMPORT(replace)
void Replace(const void* shared, std::int32_t sharedSize, const void* screen,
             std::int32_t screenSize);
// In a module started by replace: copies the blocks it carried; 0 when this
// module was not started so, or the sizes differ.
WEB_HOST_IMPORT(received)
std::int32_t Received(void* shared, std::int32_t sharedSize, void* screen,
                      std::int32_t screenSize);
// Ends the run (does not return): kind 0 exit, 1 failure; `report` is the
// failure's report.
WEB_HOST_IMPORT(end)
void End(std::int32_t kind, std::int32_t code, const char* report,
         std::int32_t length);

}  // extern "C"
}  // namespace web::host
