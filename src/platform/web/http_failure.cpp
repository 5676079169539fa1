/*
 * Maps the answer to a module request in two ways, to a DOS failure number and to words for the
 * report; the chain calls both functions with the same status.
 */
#include "platform/web/http_failure.h"

#include "platform/failures.h"

namespace web {

std::int16_t OpenFailure(std::int32_t status) {
  namespace failure = platform::failure;
  if (status >= 200 && status <= 299) return 0;
  switch (status) {
    case 404:
    case 410:
    case kOffline: return failure::kFileNotFound;
    case kOtherOrigin:
    case 401:
    case 403:
    case 405:
    case 451: return failure::kAccessDenied;
    case 400:
    case 414: return failure::kPathNotFound;
    case 429: return failure::kTooManyFiles;
    case kNoResponse:
    case 408:
    case 502:
    case 503:
    case 504: return failure::kDiskNotReady;
    case 507: return failure::kOutOfMemory;
    // Takes in redirects and server errors without a case of their own, 500 for example.
    default: return failure::kDiskMediaError;
  }
}

std::string OpenReason(std::int32_t status) {
  switch (status) {
    case kNoResponse: return "got no answer from the server";
    case kOffline:
      return "is not kept for use offline, and the page is offline";
    case kOtherOrigin: return "was sent to another origin by the server";
    // Also built for a success such as 200, because the chain asks for the reason before testing
    // the number; it is then dropped.
    default: return "was answered with HTTP status " + std::to_string(status);
  }
}

}  // namespace web
