// LevelFailed: the level-failed page of the level session (page 1 of the interface root), shown by
// the level controller when the resume offer runs out or is declined. Retry loads the current scene
// again and Home the menu "MenuPage", both through "Loading" 1.2 s later; both start the level over
// from checkpoint 0, since the level controller reset it when the run failed. The page reports the
// level-failed event to the ad manager, when one exists, as it starts and on either button.
#pragma once

#include "engine/core/component.h"
#include "engine/core/ref.h"

namespace kr {
class Object;
}

namespace kickramp {

class LevelFailed : public kr::Component {
 public:
  static constexpr double kLeaveDelaySeconds = 1.2;

  kr::Ref<kr::Object> LoadingPage;

  void OnStart() override;

  void RetryGame();
  void GotoRetry();
  void Home();
  void GotoHome();
  void callAd();
};

}  // namespace kickramp
