// The reward figures of the results pages of InGameUIHandler, in whole coins.
//
// Win page: level 100, or in level mode 100 x level + 1000 capped at 3000; air time 100 coins per
// second, rounded up; destruction 15 coins per counted second of play. Fail page: level 50, or in
// level mode 50 x level + 250 capped at 1000; air time 50 per second, rounded up; destruction 10 per
// second. The total is the sum of the three.
#pragma once

#include "game/state/game_enums.h"

namespace kickramp {

struct RewardFigures {
  int airtime = 0;
  int level = 0;
  int destruction = 0;
  int total = 0;
};

// `airSeconds` below zero or not a number counts as no air time.
RewardFigures WinRewards(eMODE mode, int currentLevel, float airSeconds, int damageVal);
RewardFigures FailRewards(eMODE mode, int currentLevel, float airSeconds, int damageVal);

}  // namespace kickramp
