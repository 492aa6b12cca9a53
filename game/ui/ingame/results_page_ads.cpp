/*
 * Gives LevelComplete and LevelFailed one shared route to the ad manager, adding the stored level
 * to the page type each passes in.
 */
#include "game/ui/ingame/results_page_ads.h"

#include <string>

#include "engine/core/engine.h"
#include "game/state/player_prefs.h"
#include "game/state/pref_keys.h"

namespace kickramp {

void RunResultsPageAds(kr::Engine& engine, AdManager::PageType page, const char* pageName) {
  AdManager* ads = AdManager::instance.Get();
  // Returns before the log line too, so the line appears only when an ad manager exists.
  if (!ads) return;
  const int level = keys::SelectedLevel.Get(PlayerPrefs(engine));
  engine.Log().Info(std::string(pageName) + ", level " + std::to_string(level));
  ads->RunActions(page, level, 0);
}

}  // namespace kickramp
