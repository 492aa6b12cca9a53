// NotificationRewardHandler: the pop-up shown when a "Reward" reminder opened the app. Its claim
// swaps the claim button for the continue button; it pays nothing.
#pragma once

#include "engine/core/component.h"
#include "engine/core/ref.h"

namespace kr {
class Object;
}

namespace kickramp {

class NotificationRewardHandler : public kr::Component {
 public:
  static inline kr::Ref<NotificationRewardHandler> Instance;

  kr::Ref<kr::Object> PopUp, ClaimBtn, ContinueBtn;

  void OnCreate() override;
  void Open();
  void ClaimBtnClick();
  void ContinueBtnClick();
  void Close() {}
};

}  // namespace kickramp
