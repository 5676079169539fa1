// Lesson 2 of the sample course (course.h); lesson.cpp does the rest.
#include "lesson.h"

void ProgramEntry() { course::RunLesson(2); }
