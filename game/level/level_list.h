// The level list (content/levels/levels.json): every level of both families and free roam, one
// entry each. Game scenes build their course from the entry they stand for, level pages take their
// buttons from it, and the content check holds the list against the scene list and the course files.
//
//   { "levels": [
//       { "family": "session", "number": 1, "scene": "InGame1", "course": "levels/level1.json",
//         "theme": "Meadow", "rain": false, "farClip": 1500, "finish": "parking", "levelScore": 500 },
//       { "family": "page", "number": 1, "scene": "F_Game_New", "course": "levels/page1.json", ... },
//       { "family": "freeroam", "number": 1, "scene": "Game", "course": "levels/free_roam.json", ... } ] }
//
// `family`: "session" (the level session: "InGame" followed by the number), "page" (the page-state
// levels, played in "F_Game_New" and "Levels") or "freeroam" ("Game"). `number` counts from 1 within
// its family. `finish` is "parking" or the finish body's decoration ("BasketBall", "Dinosaur",
// "Toilet"): how the course ends. `farClip` is the game camera's far plane in metres. Parsing is
// strict: an unknown key, a missing one, a wrong kind or a repeated number is an error naming the
// file, the entry and the field.
#pragma once

#include <string>
#include <vector>

#include "engine/core/math.h"
#include "game/state/game_enums.h"

namespace kr {
class Engine;
}

namespace kickramp {

enum class LevelFamily { Session, Page, FreeRoam };

const char* LevelFamilyName(LevelFamily f);  // the "family" text of the file

struct LevelEntry {
  LevelFamily family = LevelFamily::Session;
  int number = 1;
  std::string scene;   // the scene that plays it
  std::string course;  // content path of the course file
  std::string theme;   // a name of LevelThemes()
  bool rain = false;
  float farClip = 1500;  // metres
  FinishType finish = FinishType::None;  // None: the parking bay
  int levelScore = 0;
};

struct LevelList {
  std::string file;  // content path, for messages
  std::vector<LevelEntry> levels;

  // The entry of `family` numbered `number`; null when there is none.
  const LevelEntry* Find(LevelFamily family, int number) const;
  // Every entry of `family`, in number order.
  std::vector<const LevelEntry*> Family(LevelFamily family) const;
  // The level-session entry whose scene is `scene` ("InGame7"); null for any other name.
  const LevelEntry* SessionLevelOfScene(const std::string& scene) const;
};

// A level's look: sky, fog and ambient light of the scene, and the colour of its plain road.
struct LevelTheme {
  const char* name;
  kr::Color skyTop, skyHorizon, skyBottom;
  kr::Color ambientSky, ambientEquator, ambientGround;
  kr::Color road, rail;
};
const std::vector<LevelTheme>& LevelThemes();
const LevelTheme* FindLevelTheme(const std::string& name);

inline constexpr const char* kLevelListFile = "levels/levels.json";

bool ParseLevelList(const std::string& text, const std::string& file, LevelList& out, std::string& error);
// Reads the game's list from its content folder; false with `error` set when it does not read.
bool LoadLevelList(kr::Engine& engine, LevelList& out, std::string& error);

}  // namespace kickramp
