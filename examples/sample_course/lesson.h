// What every lesson of the sample course does, given its number; each
// lesson's module defines only its ProgramEntry, which calls RunLesson.
#pragma once

#include <cstdint>

namespace course {

// Shows lesson `number`'s text in the viewer, asks its question and says
// whether the answer was right, then chains back to the menu with the
// twelve values it was handed, the menu's start item set to the next
// lesson. Started by hand, it ends at once with status 1.
[[noreturn]] void RunLesson(int16_t number);

}  // namespace course
