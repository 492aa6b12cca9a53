/*
 * Drives the first-run page: Open shows it, and claiming or accepting leads to Close, which
 * decides what comes next. With an ad manager that decision is its first-scene step; otherwise
 * this class checks the acceptance key itself. The key is the only lasting state, and claiming
 * does not write it.
 */
#include "game/engagement/welcome_page_handler.h"

#include "engine/script/script_statics.h"

#include "engine/core/engine.h"
#include "engine/core/log.h"
#include "engine/core/object.h"
#include "engine/core/registry.h"
#include "engine/host/host.h"
#include "engine/ui/button.h"
#include "engine/ui/text.h"
#include "game/ads/ad_manager.h"
#include "game/ui/effects/pop_in.h"
#include "game/state/player_prefs.h"
#include "game/state/pref_keys.h"

namespace kickramp {

KR_REGISTER_COMPONENT(WelcomePageHandler) {
  KR_REQUIRED_FIELDS(PopUp, ClaimBtn);
  KR_FIELD(Desc);
  KR_OPS(Open, Close, claimBtnClick, Acceptbuttonclicked, Closeappclicked, Termsbuttonclicked,
         Privacypolicyclicked);
}

bool WelcomePageHandler::ShouldShow(kr::Engine& engine) {
  // The key's presence counts, not its value.
  return !keys::IsGotWelcomeGift.Exists(PlayerPrefs(engine));
}

bool WelcomePageHandler::IsShowing() const { return GetObject().ActiveInHierarchy(); }

void WelcomePageHandler::OnCreate() {
  GetObject().SetActive(false);
}

void WelcomePageHandler::Open() {
  Log().Error("----------- welcomegift open");
  GetObject().SetActive(true);
  DropIn(GetEngine(), PopUp);
}

void WelcomePageHandler::Close() {
  // Hidden before the next step, because that step may open this page again and a later hide would
  // undo it.
  GetObject().SetActive(false);
  if (AdManager* ads = AdManager::instance.Get()) {
    ads->LoadFirstScene();
    return;
  }
  if (ShouldShow(GetEngine()))
    Open();
  else
    GetEngine().LoadScene(kMenuSceneIndex);
}

void WelcomePageHandler::claimBtnClick() {
  if (AdManager* ads = AdManager::instance.Get())
    ads->AddCoins(ads->WelcomeGiftReward, AdManager::RewardDescType::WelcomeGift, AdManager::RewardType::WelcomeGift);
  // Disabled before Close, which can lead straight back to this page while the terms are not
  // accepted; nothing in this class enables it again.
  if (ClaimBtn) ClaimBtn->SetInteractable(false);
  Close();
}

void WelcomePageHandler::Acceptbuttonclicked() {
  // Must come before Close, whose own check would otherwise find the key absent and reopen the
  // page.
  keys::IsGotWelcomeGift.Set(PlayerPrefs(GetEngine()), true);
  Close();
}

void WelcomePageHandler::Closeappclicked() {
  auto* host = GetEngine().GetService<kr::Host>();
  if (!host) return;
  // Android activity calls: the task goes to the background first, then the activity is finished.
  host->CallActivity("moveTaskToBack", kr::Value(true));
  host->CallActivity("finish");
}

void WelcomePageHandler::Termsbuttonclicked() {
  if (AdManager* ads = AdManager::instance.Get()) ads->Termsofserviceuttonfunction();
}

void WelcomePageHandler::Privacypolicyclicked() {
  if (AdManager* ads = AdManager::instance.Get()) ads->Privacypolicybuttonfunction();
}

}  // namespace kickramp
