// The results pages' word to the ad manager: a page that opens runs the ad manager's actions for
// its page type with the stored "SelectedLevel". Nothing happens in a scene without an ad manager.
#pragma once

#include "engine/core/engine_fwd.h"
#include "game/ads/ad_manager.h"

namespace kickramp {

// `pageName` names the page in the log line ("level complete page, level 4").
void RunResultsPageAds(kr::Engine& engine, AdManager::PageType page, const char* pageName);

}  // namespace kickramp
