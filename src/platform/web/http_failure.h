// Failure numbers for requests of a module file from the page's server, in
// the numbering of DOS (platform/failures.h), as the hand-over expects.
#pragma once

#include <cstdint>
#include <string>

namespace web {

// What answers the request: an HTTP status, or one of these, which no
// HTTP status is (the page's module_fetch.js gives the same numbers):
// kNoResponse when the server gave none, kOffline when it cannot be
// reached and the page keeps no copy of the file, kOtherOrigin when the
// server sent the request to another origin.
inline constexpr std::int32_t kNoResponse = 0;
inline constexpr std::int32_t kOffline = 1;
inline constexpr std::int32_t kOtherOrigin = 2;

// 0 for a successful status (200-299), otherwise the failure number:
// 404 and 410 file not found, and offline too, as a disk not in its drive
// is (so the course asks for it and tries again); 401, 403, 405, 451 and
// another origin access denied; 400 and 414 path not found; 429 too many
// open files; no response, 408, 502, 503 and 504 drive not ready; 507 out
// of memory; any other status a disk media error.
std::int16_t OpenFailure(std::int32_t status);

// Why a request answered `status` failed, after the file's name: "got no
// answer from the server", "was answered with HTTP status 500".
std::string OpenReason(std::int32_t status);

}  // namespace web
