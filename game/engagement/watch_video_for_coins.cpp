#include "game/engagement/watch_video_for_coins.h"

#include "engine/core/log.h"
#include "engine/core/registry.h"

namespace kickramp {

KR_REGISTER_COMPONENT(WatchVideoForCoins) { t.Op("WatchVideoForCoinsBtn", &WatchVideoForCoins::WatchVideoForCoinsBtn); }

void WatchVideoForCoins::WatchVideoForCoinsBtn() {
  // Receiver: AdManager::instance->ShowRewardVideo(kCoins, AdManager::RewardType::Coins), once the
  // ad manager exists; without it there is no video and nothing is paid.
  Log().Info("free coins: no ad manager in the scene");
}

}  // namespace kickramp
