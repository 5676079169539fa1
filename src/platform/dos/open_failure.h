// The failure numbers of the DOS error codes from opening a module file.
#pragma once

#include <cstdint>

namespace dos {

inline constexpr int16_t kNoCriticalError = -1;
inline constexpr int16_t kDriveNotReadyError = 2;  // INT 24h error code

// `error` is the DOS error code of the call; `criticalError` the code the
// critical-error handler received during it, or kNoCriticalError.
int16_t OpenFailure(std::uint16_t error, int16_t criticalError);

// The failure of a read that failed, by the same rule.
int16_t ReadFailure(int16_t criticalError);

}  // namespace dos
