/*
 * Checks how a stored page level and the length of the course list become a course number counted
 * from 1. A page level is held between 1 and the count, so 15 of 5 gives 5 and -7 gives 1. Free
 * roam ignores the stored number and takes the last course.
 */
#include <gtest/gtest.h>

#include "game/level/course_choice.h"

namespace kickramp {
namespace {

TEST(CourseChoiceTest, PageLevelsClampToTheListAndFreeRoamTakesTheLast) {
  struct Case {
    CourseChoice choice;
    int stored;
    int count;
    int course;
  };
  const Case cases[] = {
      {CourseChoice::PageLevel, 1, 5, 1},   {CourseChoice::PageLevel, 3, 5, 3},
      {CourseChoice::PageLevel, 5, 5, 5},   {CourseChoice::PageLevel, 15, 5, 5},  // a level the list lacks yet
      {CourseChoice::PageLevel, 0, 5, 1},   {CourseChoice::PageLevel, -7, 5, 1},  // a broken stored value
      {CourseChoice::PageLevel, 4, 1, 1},   {CourseChoice::FreeRoam, 1, 5, 5},
      {CourseChoice::FreeRoam, 12, 15, 15}, {CourseChoice::FreeRoam, 3, 1, 1},
  };
  for (const Case& c : cases)
    EXPECT_EQ(PageStateCourseNumber(c.choice, c.stored, c.count), c.course)
        << "choice " << static_cast<int>(c.choice) << ", stored " << c.stored << ", " << c.count << " courses";
}

}  // namespace
}  // namespace kickramp
