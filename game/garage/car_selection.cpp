/*
 * Keeps one vehicle number, CurIndex, and redraws the page from it and the stored prefs. OnCreate,
 * UpdateIndex and BuyCar change their state first and then call UpdateDinos, which reads balance
 * and ownership again, so the controls follow what is stored. Vehicle numbers start at 1 while the
 * lists start at 0, hence the CurIndex - 1 passed to PageSet. GotoLevel hands the number on
 * through the prefs.
 */
#include "game/garage/car_selection.h"

#include "engine/script/script_statics.h"

#include <algorithm>
#include <string>

#include "engine/core/engine.h"
#include "engine/core/registry.h"
#include "engine/prefs/prefs.h"
#include "engine/ui/text.h"
#include "game/flow/loading.h"
#include "game/garage/vehicle_pages_menu.h"
#include "game/state/player_prefs.h"
#include "game/state/pref_keys.h"
#include "game/ui/pages/page_set.h"

namespace kickramp {

// The size is read at each call, so a list refilled later moves the end: 5 models give 5, 14 give
// 11. With no models the full range of 11 stays.
int CarSelection::LastIndex() const {
  if (AllDinos.empty()) return kLastVehicle;
  return std::clamp(static_cast<int>(AllDinos.size()), kFirstVehicle, kLastVehicle);
}

// Vehicle 3 reads carPrices[2]. A negative entry is returned as it is, so callers test the sign.
int CarSelection::PriceOf(int n) const {
  if (n < 1 || n > static_cast<int>(carPrices.size())) return -1;
  return carPrices[static_cast<std::size_t>(n - 1)];
}

void CarSelection::OnCreate() {
  kr::Prefs& prefs = PlayerPrefs(GetEngine());
  if (!keys::Selectedcar.Exists(prefs)) keys::Selectedcar.Set(prefs, kFirstVehicle);
  const int stored = keys::Selectedcar.Get(prefs);
  // Only CurIndex is clamped: with 5 models a stored 9 opens on 5 and the key still holds 9.
  CurIndex = std::clamp(stored, kFirstVehicle, LastIndex());
  Log().Info("Selectedcar " + std::to_string(stored));
  // Must precede UpdateDinos, which reads ownership to choose the controls.
  keys::DinoUnlocked.Set(prefs, kFirstVehicle, true);
  UpdateDinos();
}

void CarSelection::UpdateDinos() {
  kr::Prefs& prefs = PlayerPrefs(GetEngine());
  const int money = keys::TotalMoney.Get(prefs);
  const bool owned = keys::DinoUnlocked.Get(prefs, CurIndex);
  Log().Info("carousel vehicle " + std::to_string(CurIndex) + " owned " + (owned ? "true" : "false") + ", money " +
             std::to_string(money));
  if (kr::Text* t = MoneyAvail.Get()) t->SetText(std::to_string(money));
  PageSet::ShowOnly(AllDinos, CurIndex - 1);
  if (owned) {
    Log().Info("unlocked");
    PageSet::Show(Lock, false);
    PageSet::Show(BuyButton, false);
    PageSet::Show(PricePatch, false);
    PageSet::Show(PlayButton, true);
  } else {
    PageSet::Show(Lock, true);
    const int price = PriceOf(CurIndex);
    // A price of 0 is printed; a negative one clears the label left by the previous vehicle.
    if (kr::Text* t = PriceText.Get()) t->SetText(price >= 0 ? std::to_string(price) : std::string());
    PageSet::Show(BuyButton, true);
    PageSet::Show(PlayButton, false);
    PageSet::Show(PricePatch, true);
  }
  PageSet::ShowOnly(AllSpecs, CurIndex - 1);
  PageSet::ShowOnly(Carnames, CurIndex - 1);
}

void CarSelection::UpdateIndex(bool inc) {
  CurIndex = std::clamp(CurIndex + (inc ? 1 : -1), kFirstVehicle, LastIndex());
  UpdateDinos();
}

void CarSelection::BuyCar() {
  kr::Prefs& prefs = PlayerPrefs(GetEngine());
  if (keys::DinoUnlocked.Get(prefs, CurIndex)) return;
  const int price = PriceOf(CurIndex);
  if (price < 0) {
    Log().Warning("CarSelection: vehicle " + std::to_string(CurIndex) + " has no price and is not for sale");
    return;
  }
  const int money = keys::TotalMoney.Get(prefs);
  // A balance equal to the price buys and leaves 0. Without a linked menu a short balance changes
  // nothing.
  if (money < price) {
    if (VehiclePagesMenu* m = menu.Get()) m->OpenStore();
    return;
  }
  // Both keys are written before the redraw, which reads them back.
  keys::TotalMoney.Set(prefs, money - price);
  keys::DinoUnlocked.Set(prefs, CurIndex, true);
  UpdateDinos();
}

void CarSelection::GotoLevel() {
  keys::SelectedVehicle.Set(PlayerPrefs(GetEngine()), CurIndex);
  Loading::Load(GetEngine(), "InGame");
}

KR_REGISTER_COMPONENT(CarSelection) {
  KR_FIELDS(CurIndex, carPrices, AllDinos, AllSpecs, Carnames, PriceText, MoneyAvail, BuyButton, PlayButton,
            PricePatch, Lock, menu);
  KR_OPS(UpdateDinos, UpdateIndex, BuyCar, GotoLevel);
}

}  // namespace kickramp
