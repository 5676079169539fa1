// The PC keyboard's tables as JavaScript for the page: its scan codes by
// the browser's key names (KeyboardEvent.code) and its keyboard flags.
#pragma once

#include <string>

namespace web_tables {

// `export const` declarations of characterScans, extendedScans,
// keypadScans, altKeys and keyFlags.
std::string KeyboardModule();

}  // namespace web_tables
