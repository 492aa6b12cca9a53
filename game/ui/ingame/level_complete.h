// LevelComplete: the level-complete page of the level session (page 0 of the interface root), shown
// by the level controller when the parking finish completes. When it starts (the first time the page
// shows) it pays the level's score plus the 150 bonus into "TotalMoney", once per scene run, and
// writes the figures; without a LevelManager it shows and pays nothing. More than 20 unlocked levels
// ("UnlockedLevels") show the win pop-up. Its buttons leave through the loading scene "Loading" and
// report the level-complete page event to the ad manager when one exists.
#pragma once

#include <string>

#include "engine/core/component.h"
#include "engine/core/ref.h"
#include "engine/ui/ui_fwd.h"

namespace kickramp {

class LevelComplete : public kr::Component {
 public:
  static constexpr int kLevelBonus = 150;
  static constexpr int kWinPopUpAbove = 20;  // unlocked levels
  static constexpr double kMenuDelaySeconds = 1.2;
  static constexpr double kReplayDelaySeconds = 1.3;

  kr::Ref<kr::Text> levelBonus, levelScore, totalScore, totalCash;
  kr::Ref<kr::Object> gameWinPopUp;
  kr::Ref<kr::Object> LoadingPage;  // covers the screen while the next scene loads

  void OnStart() override;

  // Next level: the menu opens on its vehicle page.
  void OnNextClick();
  void HomeClick();
  void Replay();
  void GotoMenu();
  void GotoIngame();
  void callAd();
  void OpenGameUrl(const std::string& gameUrl);
};

}  // namespace kickramp
