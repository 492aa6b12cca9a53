/*
 * Runs the rating prompt from its opening to the player's answer. At creation the page hides
 * itself and hands its Open and Close to the ad manager's hooks. Open either passes on to the
 * review flow or shows a page without stars or answer buttons; StarClick then reveals one of the
 * two buttons. Both answers store the rated mark, raise the success event and end in Close, which
 * also reports back to the ad manager; only the rate button opens the store and can pay coins.
 */
#include "game/engagement/rate_pop_handler.h"

#include "engine/script/script_statics.h"

#include <string>

#include "engine/core/engine.h"
#include "engine/core/log.h"
#include "engine/core/object.h"
#include "engine/core/registry.h"
#include "engine/host/host.h"
#include "engine/ui/text.h"
#include "game/ads/ad_manager.h"
#include "game/ui/effects/pop_in.h"
#include "game/engagement/prompt_values.h"
#include "game/engagement/review_manager_handler.h"
#include "game/state/player_prefs.h"
#include "game/state/pref_keys.h"
#include "game/ui/pages/page_set.h"

namespace kickramp {

KR_REGISTER_COMPONENT(RatePopHandler) {
  KR_FIELD(PopUp).Required();
  KR_FIELDS(FillStars, RateBtn, ThankYouBtn);
  KR_FIELD(Desc).Required();
  KR_OPS(Open, StarClick, RateClick, ThankYouClick, Close);
}

void RatePopHandler::OnCreate() {
  GetObject().SetActive(false);
  // The hooks are set only if the ad manager already exists when this component is created; there
  // is no later attempt.
  if (AdManager* ads = AdManager::instance.Get()) {
    kr::Ref<RatePopHandler> self = this;
    ads->Hooks.OpenRatePopUp = AdManager::PageHooks::WhileAlive(this, &RatePopHandler::Open);
    ads->Hooks.CloseRatePopUp = AdManager::PageHooks::WhileAlive(this, &RatePopHandler::Close);
    // Unlike the two hooks above, this one returns a value, so it tests the captured reference
    // itself and gives null once the component is gone.
    ads->Hooks.RatePopUpObject = [self]() -> kr::Object* { return self ? &self->GetObject() : nullptr; };
  }
}

void RatePopHandler::Open() {
  const PromptValues v = CurrentPromptValues();
  Log().Info("rate prompt: app review " + std::to_string(v.IsAppReviewOn));
  // With the switch at 1 the page stays hidden and no star, text or animation is touched.
  if (v.IsAppReviewOn == 1) {
    if (ReviewManagerHandler::Instance) ReviewManagerHandler::Instance->OpenReivew();
    return;
  }
  GetObject().SetActive(true);
  // Clears what an earlier opening left, so neither answer can be pressed before a star is chosen.
  for (auto& s : FillStars) PageSet::Show(s, false);
  PageSet::Show(RateBtn, false);
  PageSet::Show(ThankYouBtn, false);
  if (!v.RateDesc.empty() && Desc) Desc->SetText(v.RateDesc);
  DropIn(GetEngine(), PopUp);
}

void RatePopHandler::StarClick(int StarCount) {
  // Both buttons go off first, so changing the choice from 5 stars to 2 swaps the rate button for
  // the thank-you button instead of showing both.
  PageSet::Show(RateBtn, false);
  PageSet::Show(ThankYouBtn, false);
  // Bounded by the list as well as the count: 3 fills indices 0 to 2, and a count above the list's
  // size fills just the stars there are.
  for (int i = 0; i < StarCount && i < static_cast<int>(FillStars.size()); ++i)
    PageSet::Show(FillStars[static_cast<std::size_t>(i)], true);
  PageSet::Show(StarCount >= 4 ? RateBtn : ThankYouBtn, true);
}

void RatePopHandler::RateClick() {
  kr::Prefs& prefs = PlayerPrefs(GetEngine());
  // Stored before the event is raised, so a listener that reads the mark already finds it set.
  keys::IsRated.Set(prefs, true);
  if (auto* host = GetEngine().GetService<kr::Host>())
    host->OpenLink(std::string(kStoreLinkPrefix) + host->Facts().applicationId);
  const int coins = CurrentPromptValues().RateCoins;
  // A reward of 0, the default without a configuration, skips the payment and its log line.
  if (coins > 0) {
    if (AdManager* ads = AdManager::instance.Get())
      ads->StartAddCoinsWithDelay(static_cast<float>(kRewardDelaySeconds), coins, AdManager::RewardDescType::Rating);
    else
      Log().Info("rate prompt: no ad manager in this run; " + std::to_string(coins) + " coins are not paid");
  }
  if (RateSuccessCallBack.HasListeners()) RateSuccessCallBack.Raise();
  Close();
}

void RatePopHandler::ThankYouClick() {
  keys::IsRated.Set(PlayerPrefs(GetEngine()), true);
  if (RateSuccessCallBack.HasListeners()) RateSuccessCallBack.Raise();
  Close();
}

void RatePopHandler::Close() {
  // Reached from both answers as well as from the close hook, so the ad manager is told however
  // the page ends.
  if (AdManager* ads = AdManager::instance.Get()) ads->RatePopupCheckDone();
  GetObject().SetActive(false);
}

namespace {
// Scripts subscribe to the static event as components do, and unsubscribe with the token.
int AddRateSuccessListener(std::function<void()> listener) { return RatePopHandler::RateSuccessCallBack.Add(std::move(listener)); }
void RemoveRateSuccessListener(int token) { RatePopHandler::RateSuccessCallBack.Remove(token); }
}  // namespace
KR_SCRIPT_STATIC_OP("RatePopHandler.RateSuccessCallBack.Add", AddRateSuccessListener);
KR_SCRIPT_STATIC_OP("RatePopHandler.RateSuccessCallBack.Remove", RemoveRateSuccessListener);

}  // namespace kickramp
