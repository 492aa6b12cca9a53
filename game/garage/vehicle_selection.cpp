/*
 * Runs the vehicle page from one index, indx, which decides what is shown, priced, bought and
 * stored. The next and previous handlers move it, then call CheckIndx to rebuild the page and
 * AnimateBars to restart the bars. Ownership and balance are read from the preferences at each
 * refresh or purchase and not cached here, so a change made by another page shows at the next
 * refresh. A purchase writes them back and switches the controls itself, without a full refresh.
 */
#include "game/garage/vehicle_selection.h"

#include "engine/script/script_statics.h"

#include <algorithm>
#include <string>

#include "engine/core/engine.h"
#include "engine/core/registry.h"
#include "engine/prefs/prefs.h"
#include "engine/tween/tween_params.h"
#include "engine/ui/image.h"
#include "engine/ui/text.h"
#include "game/garage/vehicle_pages_menu.h"
#include "game/state/player_prefs.h"
#include "game/state/pref_keys.h"
#include "game/ui/pages/page_set.h"

namespace kickramp {

void VehicleSelection::BarTargets(int i, float& speed, float& brake, float& handling) {
  // Vehicle 4, for example, gets 0.2, 0.3 and 0.26. Nothing is clamped here: brake passes 1 at
  // vehicle 14 (14 x 0.075 = 1.05).
  speed = static_cast<float>(i) * kSpeedPerVehicle;
  brake = static_cast<float>(i) * kBrakePerVehicle;
  handling = static_cast<float>(i) * kHandlingPerVehicle;
}

void VehicleSelection::OnStart() {
  kr::Prefs& prefs = PlayerPrefs(GetEngine());
  PageSet::Show(hand, false);
  // The stored flag reads false until the first visit and true afterwards, so false is the case
  // that shows the hint.
  if (!keys::IsFirstTimePlay.Get(prefs)) {
    keys::IsFirstTimePlay.Set(prefs, true);
    PageSet::Show(hand, true);
  }
  ShowCash();
  AnimateBars();
}

void VehicleSelection::OnActivate() {
  if (VehiclePagesMenu* m = menu.Get()) m->ShowShowroomVehicles();
  CheckIndx();
}

bool VehicleSelection::Owned(int i) const { return keys::DinoUnlocked.Get(PlayerPrefs(GetEngine()), i); }

int VehicleSelection::PriceOf(int i) const {
  // Browsing is bounded by allCars, not by carsPrice, so an index past the end of the prices can
  // arrive here.
  if (i < 0 || i >= static_cast<int>(carsPrice.size())) return -1;
  return carsPrice[static_cast<std::size_t>(i)];
}

void VehicleSelection::ShowCash() {
  if (kr::Text* t = totalCash.Get()) t->SetText(std::to_string(keys::TotalMoney.Get(PlayerPrefs(GetEngine()))));
}

void VehicleSelection::CheckIndx() {
  Log().Info("vehicle " + std::to_string(indx));
  PageSet::ShowOnly(allCars, indx);
  PageSet::ShowOnly(carNames, indx);
  PageSet::ShowOnly(carSpecifications, indx);
  const int price = PriceOf(indx);
  // Price 0 counts as a price and shows "0"; only a negative one empties the text.
  if (kr::Text* t = priceText.Get()) t->SetText(price >= 0 ? std::to_string(price) : std::string());
  const bool owned = Owned(indx);
  for (const kr::Ref<kr::Object>& o : {buyBtn, storebuy, pricePatch}) PageSet::Show(o, !owned);
  // Showing the plate's object does not enable its Image component, so a disabled image is
  // switched on separately.
  if (!owned)
    if (kr::Object* plate = pricePatch.Get())
      if (auto* img = plate->GetComponent<kr::Image>()) img->SetEnabled(true);
  PageSet::Show(selectBtn, owned);
  PageSet::Show(dBPatch, false);
  PageSet::Show(bpPatch, false);
  ShowCash();
}

void VehicleSelection::OnNextClick() {
  // An empty allCars would give -1 here; the maximum keeps the index at 0. With three vehicles
  // last is 2, and a click there stays on 2 but replays the bars.
  const int last = std::max(0, static_cast<int>(allCars.size()) - 1);
  indx = std::min(indx + 1, last);
  CheckIndx();
  AnimateBars();
}

void VehicleSelection::OnPrevClick() {
  indx = std::max(indx - 1, 0);
  CheckIndx();
  AnimateBars();
}

void VehicleSelection::BuyBtnFun() {
  kr::Prefs& prefs = PlayerPrefs(GetEngine());
  const int price = PriceOf(indx);
  const int money = keys::TotalMoney.Get(prefs);
  // The price test stands apart from the balance test because -1 would count as affordable. The
  // ownership test keeps a second click from charging twice.
  if (Owned(indx) || price < 0 || money < price) {
    Log().Info("Not Enough Money");
    return;
  }
  Log().Info("can buy this car");
  keys::DinoUnlocked.Set(prefs, indx, true);
  keys::TotalMoney.Set(prefs, money - price);
  ShowCash();
  for (const kr::Ref<kr::Object>& o : {buyBtn, storebuy, pricePatch}) PageSet::Show(o, false);
  PageSet::Show(selectBtn, true);
}

void VehicleSelection::UserAgrees() {
  keys::Accepted.Set(PlayerPrefs(GetEngine()), 1);
  if (kr::Object* h = hand.Get()) GetEngine().Destroy(h);
}

void VehicleSelection::GotoLevel() { keys::SelectedVehicle.Set(PlayerPrefs(GetEngine()), indx); }

void VehicleSelection::AnimateBars() {
  auto* tweens = GetEngine().GetService<kr::TweenService>();
  if (!tweens) return;
  // Tweens of the previous vehicle end first; after a quick second click they would otherwise
  // write to the same bars as the new ones.
  for (kr::TweenId id : bars_) tweens->Stop(id);
  bars_.clear();
  float targets[3];
  BarTargets(indx, targets[0], targets[1], targets[2]);
  const kr::Ref<kr::Image>* bars[3] = {&mImg_barSpeed, &mImg_barBrake, &mImg_barHandling};
  const kr::TweenParams p{.time = kBarSeconds, .ease = kr::Ease::Linear, .delay = kBarDelaySeconds};
  for (int b = 0; b < 3; ++b) {
    // The callback outlives this loop, so it captures its own copy of the reference and resolves
    // it at each step; an image that has gone is skipped.
    kr::Ref<kr::Image> bar = *bars[b];
    if (!bar) continue;
    bars_.push_back(tweens->Value(*this, 0.0f, targets[b], p, [bar](float v) {
      if (kr::Image* img = bar.Get()) img->SetFillAmount(v);
    }));
  }
}

KR_REGISTER_COMPONENT(VehicleSelection) {
  KR_FIELDS(carsPrice, allCars, carNames, carSpecifications, totalCash, priceText, buyBtn, storebuy,
            pricePatch);
  KR_FIELD(selectBtn).Required();
  KR_FIELDS(dBPatch, bpPatch);
  KR_FIELD(hand).Required();
  KR_FIELDS(mImg_barSpeed, mImg_barBrake, mImg_barHandling, indx);
  KR_FIELD(menu).Required();
  KR_OPS(CheckIndx, OnNextClick, OnPrevClick, BuyBtnFun, UserAgrees, GotoLevel, CurrentIndex);
}

}  // namespace kickramp
