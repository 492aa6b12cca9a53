// CourseChoice: which entry of a game scene's course list it plays.
//
// The level session's scene "InGame" plays the course of the stored "SelectedLevel". The game
// scenes of the page-state family pick theirs here: "Levels" and "F_Game_New" play the course of
// the page-state level (StaticVariables::iCurrentLevel, stored under "SC_CurrentSelectedLevel"),
// "Game" (free roam) plays the last course of its list, the one that holds every kind of piece.
// A stored level outside the list is clamped to it: below 1 plays the first course, above the list
// the last one, so a page-state level the list does not have yet still opens a course.
#pragma once

namespace kickramp {

enum class CourseChoice {
  SelectedLevel,  // the level session: stored "SelectedLevel", unknown levels build the first course
  PageLevel,      // the page-state level, clamped to the list
  FreeRoam,       // the last course of the list
};

// One-based course number among `courseCount` (at least 1) for `storedLevel`; `storedLevel` is the
// page-state level for PageLevel and is ignored for FreeRoam. SelectedLevel is not decided here.
int PageStateCourseNumber(CourseChoice choice, int storedLevel, int courseCount);

}  // namespace kickramp
