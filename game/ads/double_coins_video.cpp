#include "game/ads/double_coins_video.h"

#include "engine/core/log.h"
#include "engine/core/registry.h"
#include "game/ads/ad_manager.h"
#include "game/ui/ingame/in_game_ui_handler.h"

namespace kickramp {

void DoubleCoinsVideo::WatchVideoForDoubleCoins() {
  AdManager* ads = AdManager::instance.Get();
  if (!ads) {
    Log().Info("double coins: no ad manager in this run, no video");
    return;
  }
  InGameUIHandler* page = ResultsPage.Get();
  if (!page) return;
  ads->ShowRewardVideoWithCallback(
      [this](bool rewarded) {
        if (!rewarded) return;
        if (InGameUIHandler* p = ResultsPage.Get()) p->on2XSuccess();
      },
      page);
}

KR_REGISTER_COMPONENT(DoubleCoinsVideo) {
  KR_FIELD(ResultsPage).Required();
  KR_OP(WatchVideoForDoubleCoins);
}

}  // namespace kickramp
