// DailyBonusScript: decides once per menu load whether the menu's daily bonus pop-up is due. The
// main menu opens the pop-up when isDailyBonusAvaliable is set and i_DailyBonusClaimedState is 0.
// The date compared is the local date of the engine's Clock at the evaluation; the stored date is
// rewritten at every evaluation, so the day difference counts from the previous menu load.
#pragma once

#include <string>

#include "engine/core/component.h"
#include "engine/script/script_statics.h"

namespace kr {
class Prefs;
}

namespace kickramp {

class DailyBonusScript : public kr::Component {
 public:
  // Keys of the pop-up mechanism; the scene mechanism (DailyBonusScript1) shares none of them.
  KR_STATIC(DailyBonusScript, std::string, _dailyBonusStrin, "CheckDailyBonus");
  KR_STATIC(DailyBonusScript, std::string, _dailyBonusDaysCount, "CheckDailyBonusDays");
  KR_STATIC(DailyBonusScript, std::string, _dailyBonusClaimed, "IsDailyBonusClaimed");
  KR_STATIC(DailyBonusScript, bool, isDailyBonusAvaliable, false);

  // "IsDailyBonusClaimed", default 0.
  static int i_DailyBonusClaimedState(const kr::Prefs& prefs);
  static void i_DailyBonusClaimedState(kr::Prefs& prefs, int value);

  void OnCreate() override;
  // The evaluation itself, by the clock's local date now.
  void CheckAvailability();
};

}  // namespace kickramp
