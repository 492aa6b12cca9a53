/*
 * Fills and shows the coin-claim pop-up and offers one more rewarded video from it. Open activates
 * the object, writes the text lines and starts the entrance animations, while Close only
 * deactivates it. WatchVideoClick hands the ad manager a callback, and the payment and the closing
 * happen there, once the video reports its result.
 */
#include "game/ads/coins_claim_pop_handler.h"

#include <string>

#include "engine/core/engine.h"
#include "engine/core/object.h"
#include "engine/core/registry.h"
#include "engine/ui/text.h"
#include "game/ads/ad_manager.h"
#include "game/ads/reward_coins.h"
#include "game/ui/effects/pop_in.h"

namespace kickramp {

// Open writes any non-null result, so Notification and Other replace the previous reason, while
// null, also the result for a value outside the enum, keeps it.
const char* CoinsClaimPopHandler::DescriptionOf(RewardDescType type) {
  switch (type) {
    case RewardDescType::WatchVideo: return "Thank you for Watching!";
    case RewardDescType::Sharing: return "Thank you for Sharing!";
    case RewardDescType::Rating: return "Thank you for Rating!";
    case RewardDescType::Notification:
    case RewardDescType::Other: return "";
    case RewardDescType::WelcomeGift: break;
  }
  return nullptr;
}

void CoinsClaimPopHandler::OnCreate() {
  GetObject().SetActive(false);
}

// Open(200, RewardDescType::Sharing) writes "Thank you for Sharing!" and "Your reward 200 Coins".
void CoinsClaimPopHandler::Open(int Coins, RewardDescType rewardType) {
  GetObject().SetActive(true);
  if (const char* text = DescriptionOf(rewardType))
    if (kr::Text* d = Desc.Get()) d->SetText(text);
  if (kr::Text* r = RewardDesc.Get()) r->SetText("Your reward " + std::to_string(Coins) + " Coins");
  DropIn(GetEngine(), PopUp);
  GrowInLateClose(GetEngine(), CloseBtn);
}

void CoinsClaimPopHandler::Close() { GetObject().SetActive(false); }

bool CoinsClaimPopHandler::IsOpen() const { return GetObject().ActiveInHierarchy(); }

void CoinsClaimPopHandler::WatchVideoClick() {
  AdManager* ads = AdManager::instance.Get();
  if (!ads) return;
  ads->ShowRewardVideoWithCallback(
      [this](bool rewarded) {
        // A video that earned nothing leaves the pop-up open.
        if (!rewarded) return;
        // Looked up again because the callback may run long after the click, when the manager seen
        // there could be gone; without one the amount is 0.
        AdManager* m = AdManager::instance.Get();
        const int amount = m ? m->RewardToWatchAnotherVideo : 0;
        if (m) m->AddCoins(amount, RewardDescType::WatchVideo, RewardType::WatchVideoAgain);
        PayRewardCoins(GetEngine(), amount);
        if (m) m->ShowToast(std::to_string(amount) + " coins added successfully");
        Close();
        if (m) m->ShowToast(std::to_string(amount) + " Coins added successfully");
      },
      this);
}

KR_REGISTER_COMPONENT(CoinsClaimPopHandler) {
  KR_REQUIRED_FIELDS(PopUp, CloseBtn, Desc, RewardDesc);
  KR_OPS(Close, WatchVideoClick, IsOpen);
}

}  // namespace kickramp
