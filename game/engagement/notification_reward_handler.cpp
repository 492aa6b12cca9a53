/*
 * Takes the reward pop-up from hidden at creation, through Open with only the claim button growing
 * in, to claimed, where the continue button replaces it. Open resets claimed_, so each opening can
 * pay once.
 */
#include "game/engagement/notification_reward_handler.h"

#include "engine/script/script_statics.h"

#include "engine/core/engine.h"
#include "engine/core/object.h"
#include "engine/core/registry.h"
#include "game/ads/ad_manager.h"
#include "game/ui/effects/pop_in.h"

namespace kickramp {

KR_REGISTER_COMPONENT(NotificationRewardHandler) {
  KR_FIELDS(PopUp, ClaimBtn, ContinueBtn, RewardCoins);
  KR_OPS(Open, ClaimBtnClick, ContinueBtnClick, Close);
}

void NotificationRewardHandler::OnCreate() {
  GetObject().SetActive(false);
}

void NotificationRewardHandler::Open() {
  claimed_ = false;
  GetObject().SetActive(true);
  DropIn(GetEngine(), PopUp);
  // Zero scale keeps the button out of sight, also when an earlier opening had grown it, until
  // ClaimBtnClick grows it back.
  if (ContinueBtn) ContinueBtn->SetLocalScale({0, 0, 0});
  GrowIn(GetEngine(), ClaimBtn, 0.4, 0.4);
}

void NotificationRewardHandler::ClaimBtnClick() {
  if (AdManager* ads = AdManager::instance.Get(); ads && !claimed_)
    ads->AddCoins(RewardCoins, AdManager::RewardDescType::Notification, AdManager::RewardType::Coins);
  claimed_ = true;
  ShrinkOut(GetEngine(), ClaimBtn, 0.4, 0.4);
  GrowIn(GetEngine(), ContinueBtn, 0.4, 0.4);
}

void NotificationRewardHandler::ContinueBtnClick() { GetObject().SetActive(false); }

}  // namespace kickramp
