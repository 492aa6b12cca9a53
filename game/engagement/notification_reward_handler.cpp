#include "game/engagement/notification_reward_handler.h"

#include "engine/core/engine.h"
#include "engine/core/object.h"
#include "engine/core/registry.h"
#include "game/engagement/pop_in.h"

namespace kickramp {

KR_REGISTER_COMPONENT(NotificationRewardHandler) {
  t.Field("PopUp", &NotificationRewardHandler::PopUp);
  t.Field("ClaimBtn", &NotificationRewardHandler::ClaimBtn);
  t.Field("ContinueBtn", &NotificationRewardHandler::ContinueBtn);
  t.Op("Open", &NotificationRewardHandler::Open);
  t.Op("ClaimBtnClick", &NotificationRewardHandler::ClaimBtnClick);
  t.Op("ContinueBtnClick", &NotificationRewardHandler::ContinueBtnClick);
  t.Op("Close", &NotificationRewardHandler::Close);
}

void NotificationRewardHandler::OnCreate() {
  Instance = this;
  GetObject().SetActive(false);
}

void NotificationRewardHandler::Open() {
  GetObject().SetActive(true);
  DropIn(GetEngine(), PopUp);
  if (ContinueBtn) ContinueBtn->SetLocalScale({0, 0, 0});
  GrowIn(GetEngine(), ClaimBtn, 0.4, 0.4);
}

void NotificationRewardHandler::ClaimBtnClick() {
  ShrinkOut(GetEngine(), ClaimBtn, 0.4, 0.4);
  GrowIn(GetEngine(), ContinueBtn, 0.4, 0.4);
}

void NotificationRewardHandler::ContinueBtnClick() { GetObject().SetActive(false); }

}  // namespace kickramp
