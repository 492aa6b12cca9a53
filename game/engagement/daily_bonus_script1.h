// DailyBonusScript1: the daily bonus scene "pubg dailybonus". When it starts it works out the
// streak by day-of-month arithmetic (daily_bonus_rules.h), pays today's coins into "TotalMoney" at
// once and lays out the seven-tile calendar; with nothing due it returns to "MenuPage" through
// "Loading". The claim button marks the tile; 1.8 s later the claim is recorded.
//
// The date is the UTC date of the engine's Clock when the component is created.
#pragma once

#include <array>
#include <string>

#include "engine/core/component.h"
#include "engine/core/ref.h"
#include "engine/ui/ui_fwd.h"
#include "game/engagement/daily_bonus_rules.h"

namespace kickramp {

class DailyBonusScript1 : public kr::Component {
 public:
  static constexpr double kClaimDelaySeconds = 1.8;

  CalendarDate currentdate;
  // currentdate as {year, month, day}, the form scripts and scene files read and write.
  std::array<int, 3> CurrentDateValue() const { return {currentdate.year, currentdate.month, currentdate.day}; }
  void SetCurrentDateValue(std::array<int, 3> d) { currentdate = {d[0], d[1], d[2]}; }
  kr::Ref<kr::Text> DayilyBonusText;
  kr::Ref<kr::Object> TodayClaimBtn, RightMarkObj, Particle;
  kr::Ref<kr::Object> r1, r2, r3, r4, r5, r6, r7;
  kr::Ref<kr::Object> b0, B2, B3, B4, B5, B6, B7;
  int HowManyDays = 0;
  int differentDate = 0;

  void OnCreate() override;
  void OnStart() override;

  void GiveDailyBonus();
  // The calendar's buttons pass their name; only "ClaimBtn" is acted on.
  void DailyFunction(std::string Button);
  void ClaimBtnAction();

 private:
  bool claim_pending_ = false;  // between the press and ClaimBtnAction: a second press is ignored
};

}  // namespace kickramp
