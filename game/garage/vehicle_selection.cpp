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
#include "game/state/player_prefs.h"
#include "game/state/pref_keys.h"
#include "game/ui/menu/menu_manager.h"
#include "game/ui/effects/object_visibility.h"

namespace kickramp {

void VehicleSelection::BarTargets(int i, float& speed, float& brake, float& handling) {
  speed = static_cast<float>(i) * kSpeedPerVehicle;
  brake = static_cast<float>(i) * kBrakePerVehicle;
  handling = static_cast<float>(i) * kHandlingPerVehicle;
}

void VehicleSelection::OnStart() {
  kr::Prefs& prefs = PlayerPrefs(GetEngine());
  SetVisible(hand, false);
  if (!keys::IsFirstTimePlay.Get(prefs)) {
    keys::IsFirstTimePlay.Set(prefs, true);
    SetVisible(hand, true);
  }
  _instance = this;
  ShowCash();
  AnimateBars();
}

void VehicleSelection::OnActivate() {
  if (MenuManager* menu = MenuManager::instance.Get()) SetVisible(menu->allVsCars, true);
  CheckIndx();
}

bool VehicleSelection::Owned(int i) const { return keys::DinoUnlocked.Get(PlayerPrefs(GetEngine()), i); }

int VehicleSelection::PriceOf(int i) const {
  if (i < 0 || i >= static_cast<int>(carsPrice.size())) return -1;
  return carsPrice[static_cast<std::size_t>(i)];
}

void VehicleSelection::ShowCash() {
  if (kr::Text* t = totalCash.Get()) t->SetText(std::to_string(keys::TotalMoney.Get(PlayerPrefs(GetEngine()))));
}

void VehicleSelection::CheckIndx() {
  Log().Info("vehicle " + std::to_string(indx));
  ShowOnly(allCars, indx);
  ShowOnly(carNames, indx);
  ShowOnly(carSpecifications, indx);
  const int price = PriceOf(indx);
  if (kr::Text* t = priceText.Get()) t->SetText(price >= 0 ? std::to_string(price) : std::string());
  const bool owned = Owned(indx);
  for (const kr::Ref<kr::Object>& o : {buyBtn, storebuy, pricePatch}) SetVisible(o, !owned);
  if (!owned)
    if (kr::Object* plate = pricePatch.Get())
      if (auto* img = plate->GetComponent<kr::Image>()) img->SetEnabled(true);
  SetVisible(selectBtn, owned);
  SetVisible(dBPatch, false);
  SetVisible(bpPatch, false);
  ShowCash();
}

void VehicleSelection::OnNextClick() {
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
  if (Owned(indx) || price < 0 || money < price) {
    Log().Info("Not Enough Money");
    return;
  }
  Log().Info("can buy this car");
  keys::DinoUnlocked.Set(prefs, indx, true);
  keys::TotalMoney.Set(prefs, money - price);
  ShowCash();
  for (const kr::Ref<kr::Object>& o : {buyBtn, storebuy, pricePatch}) SetVisible(o, false);
  SetVisible(selectBtn, true);
}

void VehicleSelection::UserAgrees() {
  keys::Accepted.Set(PlayerPrefs(GetEngine()), 1);
  if (kr::Object* h = hand.Get()) GetEngine().Destroy(h);
}

void VehicleSelection::GotoLevel() { keys::SelectedVehicle.Set(PlayerPrefs(GetEngine()), indx); }

void VehicleSelection::AnimateBars() {
  auto* tweens = GetEngine().GetService<kr::TweenService>();
  if (!tweens) return;
  for (kr::TweenId id : bars_) tweens->Stop(id);
  bars_.clear();
  float targets[3];
  BarTargets(indx, targets[0], targets[1], targets[2]);
  const kr::Ref<kr::Image>* bars[3] = {&mImg_barSpeed, &mImg_barBrake, &mImg_barHandling};
  const kr::TweenParams p{.time = kBarSeconds, .ease = kr::Ease::Linear, .delay = kBarDelaySeconds};
  for (int b = 0; b < 3; ++b) {
    kr::Ref<kr::Image> bar = *bars[b];
    if (!bar) continue;
    bars_.push_back(tweens->Value(*this, 0.0f, targets[b], p, [bar](float v) {
      if (kr::Image* img = bar.Get()) img->SetFillAmount(v);
    }));
  }
}

KR_REGISTER_COMPONENT(VehicleSelection) {
  t.Field("carsPrice", &VehicleSelection::carsPrice);
  t.Field("allCars", &VehicleSelection::allCars);
  t.Field("carNames", &VehicleSelection::carNames);
  t.Field("carSpecifications", &VehicleSelection::carSpecifications);
  t.Field("totalCash", &VehicleSelection::totalCash);
  t.Field("priceText", &VehicleSelection::priceText);
  t.Field("buyBtn", &VehicleSelection::buyBtn);
  t.Field("storebuy", &VehicleSelection::storebuy);
  t.Field("pricePatch", &VehicleSelection::pricePatch);
  t.Field("selectBtn", &VehicleSelection::selectBtn).Required();
  t.Field("dBPatch", &VehicleSelection::dBPatch);
  t.Field("bpPatch", &VehicleSelection::bpPatch);
  t.Field("hand", &VehicleSelection::hand).Required();
  t.Field("mImg_barSpeed", &VehicleSelection::mImg_barSpeed);
  t.Field("mImg_barBrake", &VehicleSelection::mImg_barBrake);
  t.Field("mImg_barHandling", &VehicleSelection::mImg_barHandling);
  t.Op("CheckIndx", &VehicleSelection::CheckIndx);
  t.Op("OnNextClick", &VehicleSelection::OnNextClick);
  t.Op("OnPrevClick", &VehicleSelection::OnPrevClick);
  t.Op("BuyBtnFun", &VehicleSelection::BuyBtnFun);
  t.Op("UserAgrees", &VehicleSelection::UserAgrees);
  t.Op("GotoLevel", &VehicleSelection::GotoLevel);
  t.Op("CurrentIndex", &VehicleSelection::CurrentIndex);
}

// Scripts reach the live instance as Static.VehicleSelection._instance; a relaunch clears it.
KR_SCRIPT_STATIC("VehicleSelection._instance", VehicleSelection::_instance);

}  // namespace kickramp
