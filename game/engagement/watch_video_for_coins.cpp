/*
 * Asks the ad manager for a rewarded video, giving the amount and kind of the reward; without a
 * manager the press is just logged.
 */
#include "game/engagement/watch_video_for_coins.h"

#include "engine/core/log.h"
#include "engine/core/registry.h"
#include "game/ads/ad_manager.h"

namespace kickramp {

KR_REGISTER_COMPONENT(WatchVideoForCoins) { KR_OP(WatchVideoForCoinsBtn); }

void WatchVideoForCoins::WatchVideoForCoinsBtn() {
  if (AdManager* ads = AdManager::instance.Get())
    ads->ShowRewardVideo(kCoins, AdManager::RewardType::Coins);
  else
    Log().Info("free coins: no ad manager in this run, no video");
}

}  // namespace kickramp
