/*
 * Reports the failed level and shows the banner on start, then leaves through Retry or Home. Both
 * buttons report again, raise the LoadingPage cover and let Invoke run the matching Goto method
 * after the delay.
 */
#include "game/ui/ingame/level_failed.h"

#include "engine/core/engine.h"
#include "engine/core/registry.h"
#include "game/ads/ad_manager.h"
#include "game/ads/banner_ad.h"
#include "game/flow/loading.h"
#include "game/ui/ingame/results_page_ads.h"
#include "game/ui/menu/menu_manager.h"
#include "game/ui/pages/page_set.h"

namespace kickramp {

KR_REGISTER_COMPONENT(LevelFailed) {
  KR_FIELD(LoadingPage).Required();
  KR_OPS(RetryGame, GotoRetry, Home, GotoHome, callAd);
}

void LevelFailed::OnStart() {
  callAd();
  if (bannerAd* banner = bannerAd::instance.Get()) banner->showMediumBanner();
}

void LevelFailed::RetryGame() {
  callAd();
  PageSet::Show(LoadingPage, true);
  Invoke(&LevelFailed::GotoRetry, kLeaveDelaySeconds);
}

void LevelFailed::GotoRetry() {
  Loading::Load(GetEngine(), GetEngine().CurrentSceneName());
}

void LevelFailed::Home() {
  callAd();
  PageSet::Show(LoadingPage, true);
  // Clears a true that an earlier completed level's Next button may have left in this static.
  MenuManager::fromLevelComplete = false;
  Invoke(&LevelFailed::GotoHome, kLeaveDelaySeconds);
}

void LevelFailed::GotoHome() {
  Loading::Load(GetEngine(), "MenuPage");
}

void LevelFailed::callAd() { RunResultsPageAds(GetEngine(), AdManager::PageType::LF, "level failed page"); }

}  // namespace kickramp
