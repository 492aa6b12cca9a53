/*
 * Evaluates the pop-up bonus once as the component is created. It reads the stored date, streak
 * and claimed flag, passes them with today's local day number to EvaluatePopUpBonus, and writes
 * all three back. Availability goes into a static instead of the prefs; DailyBonusUIHandler reads
 * it together with the stored streak and claimed flag.
 */
#include "game/engagement/daily_bonus_script.h"

#include "engine/core/clock.h"
#include "engine/core/engine.h"
#include "engine/core/log.h"
#include "engine/core/registry.h"
#include "engine/prefs/prefs.h"
#include "game/engagement/daily_bonus_rules.h"
#include "game/state/player_prefs.h"

namespace kickramp {

KR_REGISTER_COMPONENT(DailyBonusScript) {
  KR_OP(CheckAvailability);
}

int DailyBonusScript::i_DailyBonusClaimedState(const kr::Prefs& prefs) {
  return prefs.GetInt(_dailyBonusClaimed, 0);
}

void DailyBonusScript::i_DailyBonusClaimedState(kr::Prefs& prefs, int value) {
  prefs.SetInt(_dailyBonusClaimed, value);
}

void DailyBonusScript::OnCreate() { CheckAvailability(); }

void DailyBonusScript::CheckAvailability() {
  kr::Prefs& prefs = PlayerPrefs(GetEngine());
  const kr::LocalDateTime now = GetEngine().GetClock().Local();
  const std::int64_t today = CivilDayNumber(now.year, now.month, now.day);
  std::optional<std::int64_t> last;
  // Without the key `last` stays empty, which EvaluatePopUpBonus takes as a first run; an
  // unreadable text becomes today - 2, a gap of two days.
  if (prefs.HasKey(_dailyBonusStrin)) {
    last = ParseDailyBonusDate(prefs.GetString(_dailyBonusStrin));
    // A stored date that does not parse restarts the streak rather than counting as a first run.
    if (!last) last = today - 2;
  }
  const PopUpBonusState s =
      EvaluatePopUpBonus(last, today, prefs.GetInt(_dailyBonusDaysCount, 0), i_DailyBonusClaimedState(prefs));
  isDailyBonusAvaliable = s.available;
  i_DailyBonusClaimedState(prefs, s.claimed);
  prefs.SetString(_dailyBonusStrin, DailyBonusDateText(now.year, now.month, now.day));
  prefs.SetInt(_dailyBonusDaysCount, s.streak);
  Log().Info("daily bonus: streak " + std::to_string(s.streak) + (s.available ? ", offered" : ", not offered"));
}

}  // namespace kickramp
