/*
 * Turns a DOS error code, and the code from the critical-error handler, into the program's failure
 * numbers. A critical error outranks the DOS code.
 */
#include "platform/dos/open_failure.h"

#include "platform/failures.h"

namespace dos {
namespace {

namespace failure = platform::failure;

// A call that the critical-error handler failed returns this code.
constexpr std::uint16_t kFailedByCriticalError = 0x53;

}  // namespace

int16_t ReadFailure(int16_t criticalError) {
  return criticalError == kDriveNotReadyError ? failure::kDiskNotReady
                                              : failure::kDiskMediaError;
}

int16_t OpenFailure(std::uint16_t error, int16_t criticalError) {
  // Error 53h counts as a disk failure even when no critical code was recorded; ReadFailure then
  // gets -1 and answers kDiskMediaError.
  if (criticalError != kNoCriticalError || error == kFailedByCriticalError)
    return ReadFailure(criticalError);
  switch (error) {
    case 2: return failure::kFileNotFound;
    case 3: return failure::kPathNotFound;
    case 4: return failure::kTooManyFiles;
    case 5:   // access denied
    case 12:  // invalid access mode
      return failure::kAccessDenied;
    case 21: return failure::kDiskNotReady;
    default: return failure::kDiskMediaError;
  }
}

}  // namespace dos
