/*
 * Holds a parsed level list against the rest of the game: the expected number of levels per
 * family, the scene list, the rain rule and the course files. CheckLevelList collects messages
 * instead of stopping at the first, so one run reports on the whole list, and an empty result
 * means that no check objected. CheckGameLevelList applies it to the game's own list.
 */
#include "game/level/level_list_check.h"

#include "engine/core/content_list.h"
#include "engine/core/engine.h"
#include "game/level/course.h"
#include "game/level/course_layout.h"
#include "game/level/level_list.h"
#include "game/level/scenery_theme_manager.h"
#include "game/state/static_variables.h"

namespace kickramp {

namespace {

// The level list's "finish" text.
const char* FinishName(FinishType f) {
  const char* decoration = FinishDecorationName(f);
  return decoration ? decoration : "parking";
}

// How the course ends for a driver: the first parking bay or finish body met.
FinishType FirstEnd(const Course& c, bool& found) {
  // A parking bay and a course without an end both return None; `found` tells them apart. Pieces
  // are taken in list order, so a finish body listed after a parking bay is not looked at.
  found = false;
  for (const PieceSpec& p : c.pieces) {
    if (p.type == PieceType::Parking) {
      found = true;
      return FinishType::None;
    }
    if (p.type == PieceType::Finish) {
      found = true;
      return p.decoration;
    }
  }
  return FinishType::None;
}

}  // namespace

std::vector<std::string> CheckLevelList(kr::Engine& engine, const LevelList& list) {
  std::vector<std::string> errors;
  // Counts through Family(), which stops at a gap; a list from ParseLevelList has none.
  auto count = [&](LevelFamily f) { return static_cast<int>(list.Family(f).size()); };
  auto expect = [&](LevelFamily f, int want) {
    if (count(f) != want)
      errors.push_back(list.file + ": " + std::to_string(count(f)) + " " + LevelFamilyName(f) + " levels, expected " +
                       std::to_string(want));
  };
  expect(LevelFamily::Session, kSessionLevelCount);
  expect(LevelFamily::Page, StaticVariables::iTotalLevels);
  expect(LevelFamily::FreeRoam, 1);

  for (std::size_t i = 0; i < list.levels.size(); ++i) {
    const LevelEntry& l = list.levels[i];
    std::string where = list.file + ": level " + std::to_string(i) + " (" + LevelFamilyName(l.family) + " " +
                        std::to_string(l.number) + ")";
    if (engine.Scenes().IndexOf(l.scene) < 0)
      errors.push_back(where + ": scene: \"" + l.scene + "\" is not in the scene list");
    if (l.family == LevelFamily::Session && l.scene != "InGame" + std::to_string(l.number))
      errors.push_back(where + ": scene: a level-session level plays in \"InGame" + std::to_string(l.number) + "\"");
    // Compares both ways: rain set on a dry level is reported, and so is rain left out on a rainy
    // one.
    if (l.family == LevelFamily::Session && l.rain != ThemeManager::IsRainyLevel(l.number))
      errors.push_back(where + ": rain: the weather shows rain on levels 3, 5, 7 and 10 only");
    Course c;
    std::string error;
    if (!LoadCourseFile(engine.Content(), l.course, c, error)) {
      errors.push_back(where + ": course: " + error);
      // The checks below need a course that was read and laid out, so this entry ends here and the
      // loop goes on with the next one.
      continue;
    }
    CourseLayout layout;
    // Only success or failure matters here; the layout itself is dropped.
    if (!LayOutCourse(c, layout, error)) {
      errors.push_back(where + ": course: " + error);
      continue;
    }
    if (c.level != l.number)
      errors.push_back(where + ": course: " + l.course + " says level " + std::to_string(c.level));
    if (c.levelScore != l.levelScore)
      errors.push_back(where + ": levelScore: " + std::to_string(l.levelScore) + " but " + l.course + " pays " +
                       std::to_string(c.levelScore));
    bool found = false;
    FinishType end = FirstEnd(c, found);
    // A course with no end piece is not compared, as its None would look like "parking".
    if (found && end != l.finish)
      errors.push_back(where + ": finish: \"" + FinishName(l.finish) + "\" but " + l.course + " ends at \"" +
                       FinishName(end) + "\"");
    // Tests the list's own text, so it also applies when the course has no end piece.
    if (l.family == LevelFamily::Session && l.finish != FinishType::None)
      errors.push_back(where + ": finish: a level-session level ends in its parking bay, which unlocks the next level");
  }
  return errors;
}

std::vector<std::string> CheckGameLevelList(kr::Engine& engine) {
  return kr::LoadAndCheckContentList(engine, &LoadLevelList, &CheckLevelList);
}

}  // namespace kickramp
