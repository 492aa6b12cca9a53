/*
 * Shows the pop-up for the streak day that DailyBonusScript stored, and pays its claim. OnStart
 * picks the tile and works out the next midnight, OnFrame keeps the timer text current, and a
 * claim goes through CheckDailyBonus and ends in OnCloseClick. The claimed flag in the prefs ties
 * these together: it blanks the timer and turns a further claim into a plain close.
 */
#include "game/engagement/daily_bonus_ui_handler.h"

#include <algorithm>
#include <string>

#include "engine/core/clock.h"
#include "engine/core/engine.h"
#include "engine/core/log.h"
#include "engine/core/object.h"
#include "engine/core/registry.h"
#include "engine/prefs/prefs.h"
#include "engine/ui/text.h"
#include "game/engagement/daily_bonus_rules.h"
#include "game/engagement/daily_bonus_script.h"
#include "game/state/player_prefs.h"
#include "game/state/static_variables.h"

namespace kickramp {

KR_REGISTER_COMPONENT(DailyBonusUIHandler) {
  KR_FIELDS(_TodayButton, _ClaimBonusTimer, _NextClaimDay, _today);
  KR_FIELD(onClose).Required();
  KR_OPS(OnClaimClick, OnCloseClick, CheckDailyBonus);
}

void DailyBonusUIHandler::OnStart() {
  const kr::Clock& clock = GetEngine().GetClock();
  const kr::LocalDateTime now = clock.Local();
  // Taking the local time of day off the epoch seconds gives local midnight: at 01:02:03 it
  // subtracts 3723.
  _today = clock.Now() - (now.hour * 3600 + now.minute * 60 + now.second);
  _NextClaimDay = _today + kDaySeconds;

  const int c = PlayerPrefs(GetEngine()).GetInt(DailyBonusScript::_dailyBonusDaysCount, 0);
  // Turns the 1-based streak into a tile index: 1 gives 0, while 6 and 9 both give 5. A missing or
  // zero streak also gives 0, so the first tile is shown.
  const int i = std::clamp(c - 1, 0, 5);
  for (auto& tile : _TodayButton)
    if (tile) tile->SetActive(false);
  // The scene may list fewer tiles or leave a slot empty; then all tiles stay hidden.
  if (i < static_cast<int>(_TodayButton.size()) && _TodayButton[static_cast<std::size_t>(i)])
    _TodayButton[static_cast<std::size_t>(i)]->SetActive(true);
  if (_ClaimBonusTimer)
    _ClaimBonusTimer->SetText("Congratulations! You got " + std::to_string(PopUpBonusCoins(i + 1)) +
                              " coins for free today.");
}

void DailyBonusUIHandler::OnFrame() {
  if (!_ClaimBonusTimer) return;
  const kr::Prefs& prefs = PlayerPrefs(GetEngine());
  if (!DailyBonusScript::isDailyBonusAvaliable || DailyBonusScript::i_DailyBonusClaimedState(prefs) != 0) {
    _ClaimBonusTimer->SetText("");
    return;
  }
  _ClaimBonusTimer->SetText(BonusCountdownText(_NextClaimDay - GetEngine().GetClock().Now()));
}

void DailyBonusUIHandler::OnClaimClick() { CheckDailyBonus(); }

void DailyBonusUIHandler::OnCloseClick() {
  // The menu page state machine closes the pop-up 0.25 s later; without it the pop-up hides itself.
  const bool menuWired = std::any_of(onClose.calls.begin(), onClose.calls.end(),
                                     [](const kr::EventCall& call) { return call.target.Get() != nullptr; });
  // A listed call whose target no longer resolves does not count as wired, so the pop-up can still
  // be closed.
  if (menuWired) onClose.Invoke(&Log());
  else GetObject().SetActive(false);
}

void DailyBonusUIHandler::CheckDailyBonus() {
  kr::Prefs& prefs = PlayerPrefs(GetEngine());
  // A second press while the pop-up closes must not pay the day again.
  if (DailyBonusScript::i_DailyBonusClaimedState(prefs) == 1) {
    OnCloseClick();
    return;
  }
  // The streak needs no clamp here: PopUpBonusCoins pays the sixth amount from day 6 on and 0 for
  // day 0 or less.
  const int coins = PopUpBonusCoins(prefs.GetInt(DailyBonusScript::_dailyBonusDaysCount, 0));
  StaticVariables::iTotalCoins(prefs, StaticVariables::iTotalCoins(prefs) + coins);
  // Set before closing, because the check at the top relies on it while the pop-up is still on
  // screen.
  DailyBonusScript::i_DailyBonusClaimedState(prefs, 1);
  Log().Info("daily bonus: claimed " + std::to_string(coins) + " coins");
  OnCloseClick();
}

}  // namespace kickramp
