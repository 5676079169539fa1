// Lesson 1 of the sample course (course.h).
#include <string_view>

#include "kit/kit.h"
#include "lesson.h"

namespace {

constexpr std::string_view kUsageLines[] = {
    "Lesson 1 of the sample course: started by the course's menu.",
    "",
};
constexpr std::string_view kVersionLines[] = {"The sample course, 1.0"};

}  // namespace

const kit::usage::ProgramUsage kProgramUsage = {
    "", kUsageLines, {}, {}, kVersionLines};

// Shows kLessons[0], the one lesson with the typing exercise, and sends the menu back with item 2
// to start on.
void ProgramEntry() { course::RunLesson(1); }
