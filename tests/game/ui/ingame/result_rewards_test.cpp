#include <gtest/gtest.h>

#include "game/ui/ingame/result_rewards.h"

namespace kickramp {
namespace {

TEST(ResultRewardsTest, WinAndFailFiguresFollowTheirFormulasAndCaps) {
  struct Case {
    bool win;
    eMODE mode;
    int level;
    float air;
    int seconds;
    RewardFigures want;  // air time, level, destruction, total
  };
  const Case cases[] = {
      // the worked case: level 4, 2.345 s airborne, 37 counted seconds
      {true, eMODE::Levels, 4, 2.345f, 37, {235, 1400, 555, 2190}},
      {false, eMODE::Levels, 4, 2.345f, 37, {118, 450, 370, 938}},
      // the level figure's caps: reached exactly, then exceeded
      {true, eMODE::Levels, 20, 0, 0, {0, 3000, 0, 3000}},
      {true, eMODE::Levels, 21, 0, 0, {0, 3000, 0, 3000}},
      {false, eMODE::Levels, 15, 0, 0, {0, 1000, 0, 1000}},
      {false, eMODE::Levels, 16, 0, 0, {0, 1000, 0, 1000}},
      // free roam pays the flat level figure whatever the level
      {true, eMODE::FreeRoam, 9, 0, 0, {0, 100, 0, 100}},
      {false, eMODE::FreeRoam, 9, 0, 0, {0, 50, 0, 50}},
      // air time rounds up: any air time is worth a coin; whole figures stay whole
      {true, eMODE::FreeRoam, 1, 0.001f, 0, {1, 100, 0, 101}},
      {true, eMODE::FreeRoam, 1, 0.07f, 0, {7, 100, 0, 107}},
      {false, eMODE::FreeRoam, 1, 1.0f, 2, {50, 50, 20, 120}},
      {true, eMODE::FreeRoam, 1, -1.0f, 0, {0, 100, 0, 100}},
  };
  for (const Case& c : cases) {
    const RewardFigures f = c.win ? WinRewards(c.mode, c.level, c.air, c.seconds) : FailRewards(c.mode, c.level, c.air, c.seconds);
    SCOPED_TRACE(testing::Message() << (c.win ? "win" : "fail") << " level " << c.level << " air " << c.air);
    EXPECT_EQ(f.airtime, c.want.airtime);
    EXPECT_EQ(f.level, c.want.level);
    EXPECT_EQ(f.destruction, c.want.destruction);
    EXPECT_EQ(f.total, c.want.total);
  }
}

}  // namespace
}  // namespace kickramp
