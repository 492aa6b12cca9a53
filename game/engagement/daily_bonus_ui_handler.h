// DailyBonusUIHandler: the menu's daily bonus pop-up. Shows the tile of the current streak day,
// counts down to the next local midnight and pays the day's coins into the page-state balance
// (StaticVariables::iTotalCoins). Times are epoch seconds of the engine's Clock.
//
// The close button leaves the closing to the menu around the pop-up: `onClose`, which the menu
// template wires to UIHandler.OnButtonClick("DailyBonusClose"); with nothing live wired the pop-up
// hides itself.
#pragma once

#include <cstdint>
#include <vector>

#include "engine/core/component.h"
#include "engine/core/event.h"
#include "engine/core/ref.h"
#include "engine/ui/ui_fwd.h"

namespace kickramp {

class DailyBonusUIHandler : public kr::Component {
 public:
  static constexpr std::int64_t kDaySeconds = 24 * 3600;

  std::vector<kr::Ref<kr::Object>> _TodayButton;  // six tiles: day 1 .. day 6 and later
  kr::Ref<kr::Text> _ClaimBonusTimer;             // optional
  std::int64_t _today = 0;                        // local midnight of the day shown
  std::int64_t _NextClaimDay = 0;                 // _today + 24 h
  kr::EventList onClose;                          // the close button's way through the menu

  void OnStart() override;
  void OnFrame() override;

  void OnClaimClick();
  void OnCloseClick();
  // Pays the current streak day once; a second call on the same claim pays nothing.
  void CheckDailyBonus();
};

}  // namespace kickramp
