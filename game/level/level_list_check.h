// The content check of the level list: every entry against the scene list and its course file.
//
// For each level: its scene is in the scene list (a level-session level's scene is "InGame" followed
// by its number), its course file reads and lays out (sizes fit the speeds, turns after speed zones
// hold), the course's level number and score are the entry's, the course ends the way `finish`
// says, a level-session level ends in a parking bay (its completion unlocks the next level), and
// `rain` agrees with the rainy levels of the weather. The level-session family has 20 levels and
// the page-state family `StaticVariables::iTotalLevels`; free roam is one level.
#pragma once

#include <string>
#include <vector>

namespace kr {
class Engine;
}

namespace kickramp {

struct LevelList;

inline constexpr int kSessionLevelCount = 20;

// Messages naming the file, the entry and the field; empty when the list holds.
std::vector<std::string> CheckLevelList(kr::Engine& engine, const LevelList& list);
// Reads the game's list and checks it.
std::vector<std::string> CheckGameLevelList(kr::Engine& engine);

}  // namespace kickramp
