/*
 * Shows one follow button at a time and moves through the networks in a circle. Opening the panel,
 * by a call or by activation, refreshes the coin labels and lets ChooseButton pick from the stored
 * position and the followed marks. A press goes through Follow, which hands the network and its
 * coins to the ad manager and then picks again. The position lives in the preferences, so the
 * rotation carries on in later sessions.
 */
#include "game/engagement/social_btns_controller.h"

#include "engine/script/script_statics.h"

#include <string>

#include "engine/core/engine.h"
#include "engine/core/log.h"
#include "engine/core/object.h"
#include "engine/core/registry.h"
#include "engine/ui/text.h"
#include "game/ads/ad_manager.h"
#include "game/state/player_prefs.h"
#include "game/state/pref_keys.h"

namespace kickramp {

KR_REGISTER_COMPONENT(SocialBtnsController) {
  KR_FIELDS(FacebookBtn, YoutubeBtn, TwitterBtn, InstagramBtn, FBCoinsTxt, YoutubeCoinsTxt, TwitterCoinsTxt,
            InstagramCoinsTxt, FBRewardCoins, YoutubeRewardCoins, TwitterRewardCoins, InstagramRewardCoins,
            BtnType, IsFoundPossibility);
  KR_OPS(Open, Close, FacebookBtnClick, YoutubeBtnClick, TwitterBtnClick, InstagramBtnClick);
}

// Searches forward from the position, wrapping after 3. With networks 0 and 2 followed, position 2
// skips to 3 and returns {3, 4}; the next call takes 4 as 0, skips it and returns {1, 2}.
SocialChoice ChooseSocialButton(const std::array<bool, 4>& followed, int position) {
  // This test is also what lets the loop below end: past it, at least one entry is false and is
  // met within four steps.
  if (followed[0] && followed[1] && followed[2] && followed[3]) return {std::nullopt, position};
  int p = position > 3 || position < 0 ? 0 : position;
  for (;;) {
    if (!followed[static_cast<std::size_t>(p)]) return {p, p + 1};
    p = (p + 1) % 4;
  }
}

namespace {
// The order must match Buttons() and the cases in Follow, since one index is used for all three.
std::array<bool, 4> Followed(const kr::Prefs& p) {
  return {keys::FacebookUsed.Get(p), keys::YoutubeUsed.Get(p), keys::TwitterUsed.Get(p), keys::InstagramUsed.Get(p)};
}
void SetLabel(const kr::Ref<kr::Text>& t, int coins) {
  if (t) t->SetText(std::to_string(coins));
}
}  // namespace

void SocialBtnsController::Open() {
  // SetActive below can call OnActivate, which calls Open again. The flag makes that inner call
  // return, so one opening advances the position by one choice, not two.
  if (opening_) return;
  opening_ = true;
  GetObject().SetActive(true);
  opening_ = false;
  SetLabel(FBCoinsTxt, FBRewardCoins);
  SetLabel(YoutubeCoinsTxt, YoutubeRewardCoins);
  SetLabel(TwitterCoinsTxt, TwitterRewardCoins);
  SetLabel(InstagramCoinsTxt, InstagramRewardCoins);
  // This value stays when all four are followed, because ChooseButton then returns before writing
  // BtnType.
  BtnType = keys::ScocialBtnType.Get(PlayerPrefs(GetEngine()));
  ChooseButton();
}

void SocialBtnsController::OnCreate() {
  if (AdManager* ads = AdManager::instance.Get()) {
    ads->Hooks.OpenSocialBtns = AdManager::PageHooks::WhileAlive(this, &SocialBtnsController::Open);
    ads->Hooks.CloseSocialBtns = AdManager::PageHooks::WhileAlive(this, &SocialBtnsController::Close);
  }
}

void SocialBtnsController::Close() { GetObject().SetActive(false); }

void SocialBtnsController::ChooseButton() {
  for (auto* b : Buttons())
    if (*b) (*b)->SetActive(false);
  kr::Prefs& prefs = PlayerPrefs(GetEngine());
  const SocialChoice c = ChooseSocialButton(Followed(prefs), keys::ScocialBtnType.Get(prefs));
  IsFoundPossibility = c.shown.has_value();
  if (!c.shown) return;
  // An unassigned button shows nothing, yet the position still moves past it.
  if (auto& b = *Buttons()[static_cast<std::size_t>(*c.shown)]) b->SetActive(true);
  keys::ScocialBtnType.Set(prefs, c.nextPosition);
  BtnType = c.nextPosition;
}

void SocialBtnsController::Follow(int network, int coins) {
  // The ad manager opens the network's page, marks it followed and pays the coins 2 s later.
  if (AdManager* ads = AdManager::instance.Get()) {
    switch (network) {
      case 0: ads->FBLike(coins); break;
      case 1: ads->YoutubeSubscribe(coins); break;
      case 2: ads->TwitterFollow(coins); break;
      default: ads->InstagramFollow(coins); break;
    }
  } else {
    Log().Info("social panel: no ad manager in this run, no page to follow");
  }
  // The stored position is already past the pressed network: after Facebook from position 0 the
  // search starts at 1, so the panel moves on even without an ad manager, if another network is
  // left.
  ChooseButton();
}

void SocialBtnsController::FacebookBtnClick() { Follow(0, FBRewardCoins); }
void SocialBtnsController::YoutubeBtnClick() { Follow(1, YoutubeRewardCoins); }
void SocialBtnsController::TwitterBtnClick() { Follow(2, TwitterRewardCoins); }
void SocialBtnsController::InstagramBtnClick() { Follow(3, InstagramRewardCoins); }

}  // namespace kickramp
