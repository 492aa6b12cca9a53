/*
 * Maps a stored level to a one-based course number within the list.
 */
#include "game/level/course_choice.h"

#include <algorithm>

#include "engine/core/registry.h"

namespace kickramp {

KR_REGISTER_ENUM(CourseChoice, {{"SelectedLevel", 0}, {"PageLevel", 1}, {"FreeRoam", 2}});

int PageStateCourseNumber(CourseChoice choice, int storedLevel, int courseCount) {
  // Keeps clamp's upper bound from falling below 1: with 0 courses, level 5 gives 1.
  const int last = std::max(1, courseCount);
  if (choice == CourseChoice::FreeRoam) return last;
  return std::clamp(storedLevel, 1, last);
}

}  // namespace kickramp
