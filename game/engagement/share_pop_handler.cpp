/*
 * Shows the share prompt and turns a press on its share button into a share and a delayed reward,
 * both carried out by the ad manager. The page starts hidden and is opened through the manager's
 * hook. ShareClick stores the shared mark, asks for the share, requests the coins and closes the
 * page.
 */
#include "game/engagement/share_pop_handler.h"

#include "engine/script/script_statics.h"

#include <string>

#include "engine/core/engine.h"
#include "engine/core/log.h"
#include "engine/core/object.h"
#include "engine/core/registry.h"
#include "engine/host/host.h"
#include "engine/host/link_policy.h"
#include "engine/ui/text.h"
#include "game/ads/ad_manager.h"
#include "game/ui/effects/pop_in.h"
#include "game/engagement/prompt_values.h"
#include "game/state/player_prefs.h"
#include "game/state/pref_keys.h"

namespace kickramp {

KR_REGISTER_COMPONENT(SharePopHandler) {
  KR_FIELDS(PopUp, CloseBtn);
  KR_FIELD(Desc).Required();
  KR_OPS(Open, ShareClick, Close);
}

void SharePopHandler::OnCreate() {
  GetObject().SetActive(false);
  if (AdManager* ads = AdManager::instance.Get()) {
    // Just the opening is hooked; closing is left to the page's own button and to ShareClick.
    ads->Hooks.OpenSharePopUp = AdManager::PageHooks::WhileAlive(this, &SharePopHandler::Open);
  }
}

void SharePopHandler::Open() {
  GetObject().SetActive(true);
  // Read at each opening, so a configuration that arrived after the scene started still supplies
  // its text.
  const PromptValues v = CurrentPromptValues();
  if (!v.ShareDesc.empty() && Desc) Desc->SetText(v.ShareDesc);
  DropIn(GetEngine(), PopUp);
  GrowInLateClose(GetEngine(), CloseBtn);
}

void SharePopHandler::ShareClick() {
  keys::IsFBShared.Set(PlayerPrefs(GetEngine()), true);
  const PromptValues v = CurrentPromptValues();
  // The ad manager shares the configured link (one the host would open) and pays the prompt's coins
  // 2 s later; without it there is nothing to share through.
  if (AdManager* ads = AdManager::instance.Get()) {
    ads->FacebookShare(0);
    // The payment is requested right after the share call, without waiting for a result from it.
    if (v.ShareCoins > 0) ads->StartAddCoinsWithDelay(kShareRewardDelaySeconds, v.ShareCoins, AdManager::RewardDescType::Sharing);
  } else {
    Log().Info("share prompt: no ad manager in this run, nothing is shared");
  }
  Close();
}

void SharePopHandler::Close() { GetObject().SetActive(false); }

}  // namespace kickramp
