// Failure numbers for requests of a module file from the page's server, in
// the numbering of DOS (platform/failures.h), as the hand-over expects.
#pragma once

#include <cstdint>

namespace web {

// What answers the request: an HTTP status, or kNoResponse when the request
// failed without one (the server cannot be reached, the page is offline).
inline constexpr std::int32_t kNoResponse = 0;

// 0 for a successful status (200-299), otherwise the failure number:
// 404 and 410 file not found; 401, 403, 405 and 451 access denied; 400 and
// 414 path not found; 429 too many open files; no response, 408, 502, 503
// and 504 drive not ready; 507 out of memory; any other status a disk media
// error.
std::int16_t OpenFailure(std::int32_t status);

}  // namespace web
