// NotificationRewardHandler: the pop-up shown when a "Reward" reminder opened the app. Its claim
// swaps the claim button for the continue button and pays RewardCoins through the ad manager, which
// announces them with the coin-claim pop-up; once claimed, the button is gone, so it pays once.
#pragma once

#include "engine/core/component.h"
#include "engine/core/ref.h"
#include "engine/script/script_statics.h"

namespace kr {
class Object;
}

namespace kickramp {

class NotificationRewardHandler : public kr::Component {
 public:
  KR_INSTANCE_SLOT(NotificationRewardHandler, Instance, {.fill = kr::kAtCreate});

  kr::Ref<kr::Object> PopUp, ClaimBtn, ContinueBtn;
  int RewardCoins = 0;  // set in the scene

  void OnCreate() override;
  void Open();
  void ClaimBtnClick();
  void ContinueBtnClick();
  void Close() {}

 private:
  bool claimed_ = false;  // this opening's reward was paid (the claim button takes 0.8 s to go)
};

}  // namespace kickramp
