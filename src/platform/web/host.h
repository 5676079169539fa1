// The page's host functions, the only imports of a module built for the web
// (import module "host"; host.js defines them). One suspends the module:
// wait, which returns to it through asyncify once the page's promise
// settles; the module's other waits for the page (for a module file, for
// its compilation) are waits for a host event.
#pragma once

#include <cstdint>

#define WEB_HOST_IMPORT(name) \
  [[clang::import_module("host"), clang::import_name(#name)]]

namespace web::host {
extern "C" {

// Milliseconds on the page's clock since this module started.
WEB_HOST_IMPORT(now) double Now();
// Suspends until the page's clock reaches `deadline` milliseconds (no
// limit when negative), a host event (a request or a preparation below
// finishing) or, with `wakeOnKey`, a key typed, whichever comes first.
WEB_HOST_IMPORT(wait) void Wait(double deadline, std::int32_t wakeOnKey);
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
// Copies at most `size` bytes of the name of the file the page started
// this module from, without its folder and without ".wasm" (a native
// program's file has no such ending): "startup", "MENUDOS.TBC". Returns
// how many.
WEB_HOST_IMPORT(program_name)
std::int32_t ProgramName(char* text, std::int32_t size);

// A new frame: 2000 cells, character in the low byte.
WEB_HOST_IMPORT(frame) void Frame(const std::uint16_t* cells);
// The window manager opened (`opened` 1) or removed (0) the window of rows
// `top` to top + rows - 1 and columns `left` to left + cols - 1.
WEB_HOST_IMPORT(window)
void Window(std::int32_t opened, std::int32_t top, std::int32_t left,
            std::int32_t rows, std::int32_t cols);
// A tone of `hertz` for `milliseconds` (a hertz of 0 or less is silence).
WEB_HOST_IMPORT(tone) void Tone(std::int32_t hertz, double milliseconds);

// Starts requesting the module file `name` from the page's folder, and
// reading its body once the answer is a success.
WEB_HOST_IMPORT(request_module)
void RequestModule(const char* name, std::int32_t length);
// The answer to that request: -1 while it is under way, otherwise the HTTP
// status, or 0 when the request failed without one.
WEB_HOST_IMPORT(module_answer) std::int32_t ModuleAnswer();
// The size of the body in bytes, -1 when it could not be read; a body the
// page stopped reading past its limit (256 MiB) gives the size it reached
// and no bytes.
WEB_HOST_IMPORT(module_size) std::int32_t ModuleSize();
// Copies `length` bytes from `offset` of that body into `into`.
WEB_HOST_IMPORT(module_bytes)
void ModuleBytes(std::uint8_t* into, std::int32_t offset, std::int32_t length);
// Starts compiling that body as the module that replaces this one.
WEB_HOST_IMPORT(prepare_module) void PrepareModule();
// -1 while the compilation is under way; 1 when the module is ready to
// start, 0 when the browser cannot start it.
WEB_HOST_IMPORT(module_prepared) std::int32_t ModulePrepared();
// Starts the prepared module in place of this one, carrying the two blocks;
// does not return (the page leaves this module by an exception).
WEB_HOST_IMPORT(replace)
void Replace(const void* shared, std::int32_t sharedSize, const void* screen,
             std::int32_t screenSize);
// In a module started by replace: copies the blocks it carried and gives
// the shared block's size in bytes; 0 when this module was not started so,
// when the shared block is larger than `sharedSize` or the screen is not of
// `screenSize` bytes.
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
