/*
 * Pays the finished level's reward when the page starts, then turns each button press into a
 * delayed scene load. The three click handlers raise the LoadingPage cover, schedule GotoMenu or
 * GotoIngame with Invoke and report through callAd. Next and Home end in the same GotoMenu; only
 * the static MenuManager::fromLevelComplete, set beforehand, tells the two apart.
 */
#include "game/ui/ingame/level_complete.h"

#include "engine/core/engine.h"
#include "engine/core/registry.h"
#include "engine/host/host.h"
#include "engine/ui/text.h"
#include "game/ads/ad_manager.h"
#include "game/ads/banner_ad.h"
#include "game/flow/loading.h"
#include "game/session/level_manager.h"
#include "game/state/player_prefs.h"
#include "game/state/pref_keys.h"
#include "game/ui/ingame/results_page_ads.h"
#include "game/ui/menu/menu_manager.h"
#include "game/ui/pages/page_set.h"

namespace kickramp {

namespace {
// An unset label is skipped, so a page lacking one still pays and fills the others.
void SetLabel(const kr::Ref<kr::Text>& t, int v) {
  if (kr::Text* text = t.Get()) text->SetText(std::to_string(v));
}
}  // namespace

KR_REGISTER_COMPONENT(LevelComplete) {
  KR_FIELDS(levelBonus, levelScore, totalScore, totalCash);
  KR_REQUIRED_FIELDS(gameWinPopUp, LoadingPage);
  KR_OPS(OnNextClick, HomeClick, Replay, GotoMenu, GotoIngame, callAd, OpenGameUrl);
}

// OnStart runs once per component, so the payment is made once however often the page is shown.
void LevelComplete::OnStart() {
  PageSet::Show(gameWinPopUp, false);
  kr::Prefs& prefs = PlayerPrefs(GetEngine());
  if (LevelManager* lm = LevelManager::_instance.Get()) {
    const int score = lm->levelScore;
    SetLabel(levelScore, score);
    SetLabel(levelBonus, kLevelBonus);
    SetLabel(totalScore, score + kLevelBonus);
    // With 1000 stored and a score of 400, the player gains 400 + 150, so 1550 is stored and shown
    // as the balance.
    const int cash = keys::TotalMoney.Get(prefs) + score + kLevelBonus;
    keys::TotalMoney.Set(prefs, cash);
    SetLabel(totalCash, cash);
    Log().Info("level complete: paid " + std::to_string(score + kLevelBonus) + ", balance " + std::to_string(cash));
  }
  // Strictly above the limit: 20 unlocked levels leave the pop-up hidden, 21 show it. This stands
  // outside the LevelManager block, so the pop-up and banner do not depend on a payment.
  if (keys::UnlockedLevels.Get(prefs) > kWinPopUpAbove) PageSet::Show(gameWinPopUp, true);
  if (bannerAd* banner = bannerAd::instance.Get()) banner->showMediumBanner();
}

void LevelComplete::OnNextClick() {
  PageSet::Show(LoadingPage, true);
  MenuManager::fromLevelComplete = true;
  Invoke(&LevelComplete::GotoMenu, kMenuDelaySeconds);
  callAd();
}

void LevelComplete::HomeClick() {
  PageSet::Show(LoadingPage, true);
  MenuManager::fromLevelComplete = false;
  Invoke(&LevelComplete::GotoMenu, kMenuDelaySeconds);
  callAd();
}

// Leaves fromLevelComplete as it was, because the replay goes back to the current scene and not to
// the menu.
void LevelComplete::Replay() {
  PageSet::Show(LoadingPage, true);
  Invoke(&LevelComplete::GotoIngame, kReplayDelaySeconds);
  callAd();
}

void LevelComplete::GotoMenu() {
  Loading::Load(GetEngine(), "MenuPage");
}

// The replay is of the level just completed, from its first checkpoint.
void LevelComplete::GotoIngame() {
  Loading::Load(GetEngine(), GetEngine().CurrentSceneName());
}

void LevelComplete::callAd() { RunResultsPageAds(GetEngine(), AdManager::PageType::LC, "level complete page"); }

void LevelComplete::OpenGameUrl(const std::string& gameUrl) {
  Log().Info("open " + gameUrl);
  if (kr::Host* host = GetEngine().GetService<kr::Host>()) host->OpenLink(gameUrl);
}

}  // namespace kickramp
