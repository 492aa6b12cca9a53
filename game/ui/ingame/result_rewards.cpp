#include "game/ui/ingame/result_rewards.h"

#include <algorithm>
#include <cmath>

namespace kickramp {

namespace {

struct Rates {
  int levelBase;      // outside level mode
  int perLevel;       // level mode: perLevel x level + levelBonus
  int levelBonus;
  int levelCap;
  int airPerSecond;
  int perPlaySecond;
};

constexpr Rates kWin{100, 100, 1000, 3000, 100, 15};
constexpr Rates kFail{50, 50, 250, 1000, 50, 10};

RewardFigures Compute(const Rates& r, eMODE mode, int currentLevel, float airSeconds, int damageVal) {
  RewardFigures f;
  f.level = r.levelBase;
  if (mode == eMODE::Levels) f.level = std::min(r.perLevel * currentLevel + r.levelBonus, r.levelCap);
  // Rounded up in double: 0.001 s is worth 1 coin, and 2.345 s reads 234.5 rather than a float's
  // 234.50001 that would round a whole figure one coin too high.
  const double air = std::isfinite(airSeconds) && airSeconds > 0 ? static_cast<double>(airSeconds) : 0.0;
  const double scaled = air * r.airPerSecond;
  const double nearest = std::round(scaled);
  f.airtime = static_cast<int>(std::abs(scaled - nearest) < 1e-4 ? nearest : std::ceil(scaled));
  f.destruction = damageVal * r.perPlaySecond;
  f.total = f.airtime + f.destruction + f.level;
  return f;
}

}  // namespace

RewardFigures WinRewards(eMODE mode, int currentLevel, float airSeconds, int damageVal) {
  return Compute(kWin, mode, currentLevel, airSeconds, damageVal);
}

RewardFigures FailRewards(eMODE mode, int currentLevel, float airSeconds, int damageVal) {
  return Compute(kFail, mode, currentLevel, airSeconds, damageVal);
}

}  // namespace kickramp
