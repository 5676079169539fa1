// What the next module hands the lesson: a block of their own layout, which
// the lesson's course_module() declares (SHARED_BLOCK) in the same words.
#pragma once

#include <array>
#include <cstdint>
#include <string_view>

namespace lesson_block {

inline constexpr std::string_view kLessonFile = "LESSON.TBC";
// The lesson's number, then the colours of its window.
inline constexpr std::string_view kLayout = "INT16,INT16*2";
using Block = std::array<int16_t, 3>;
inline constexpr int kNumberPlace = 0;
inline constexpr int kForegroundPlace = 1;
inline constexpr int kBackgroundPlace = 2;

}  // namespace lesson_block
