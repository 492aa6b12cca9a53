/*
 * Passes the ad manager a callback that fires onDoubleCoins when the video reports a reward;
 * without an ad manager it only logs and the event does not fire.
 */
#include "game/ads/double_coins_video.h"

#include "engine/core/log.h"
#include "engine/core/registry.h"
#include "game/ads/ad_manager.h"

namespace kickramp {

void DoubleCoinsVideo::WatchVideoForDoubleCoins() {
  AdManager* ads = AdManager::instance.Get();
  if (!ads) {
    Log().Info("double coins: no ad manager in this run, no video");
    return;
  }
  ads->ShowRewardVideoWithCallback(
      [this](bool rewarded) {
        if (rewarded) onDoubleCoins.Invoke(&Log());
      },
      this);
}

KR_REGISTER_COMPONENT(DoubleCoinsVideo) {
  KR_FIELD(onDoubleCoins).Required();
  KR_OP(WatchVideoForDoubleCoins);
}

}  // namespace kickramp
