// What the two test modules hand over between them: a block of a layout
// of their own, with the widest values.
#pragma once

#include <array>
#include <cstdint>
#include <string_view>

namespace own_block {

// The receiver's course_module() declares the same layout.
inline constexpr std::string_view kLayout = "INT16,INT16*2";
inline constexpr std::array<int16_t, 3> kValues{7, -32768, 32767};
inline constexpr std::string_view kReceiver = "RECEIVER.TBC";

// The receiver's exit statuses (the sender's, when the chain returns).
inline constexpr int16_t kReceivedStatus = 0;
inline constexpr int16_t kNotChainedStatus = 1;
inline constexpr int16_t kOtherBlockStatus = 2;
inline constexpr int16_t kOtherValuesStatus = 3;
inline constexpr int16_t kNotOpenedStatus = 4;

}  // namespace own_block
