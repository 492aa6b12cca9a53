// CarSelection: the vehicle carousel of the level-session menu. It shows one vehicle at a time,
// numbered 1 to 11 (vehicle n's model, statistics panel and name are element n - 1 of AllDinos,
// AllSpecs and Carnames; its price is carPrices[n - 1]), buys it with "TotalMoney" and starts the game
// with it. Vehicle 1 is free: its "DinoUnlocked1" is stored "true" each time the carousel is created.
//
// The carousel opens on the stored "Selectedcar" (stored 1 when absent; a stored number outside the
// carousel is taken to the nearest end). Browsing stops at both ends, and at the last model when the
// scene lists fewer than 11. The position is not stored.
//
// A purchase the balance cannot cover opens the menu's store page instead. An owned vehicle is never
// charged again, and a vehicle without a price (the list is short) or with a negative one is not for
// sale.
//
// GotoLevel stores the carousel number itself under "SelectedVehicle", so a game scene whose vehicle
// list serves this carousel holds its vehicles from index 1; the vehicle page (VehicleSelection)
// numbers from 0.
#pragma once

#include <vector>

#include "engine/core/component.h"
#include "engine/core/ref.h"
#include "engine/script/script_statics.h"
#include "engine/ui/ui_fwd.h"

namespace kickramp {

class VehiclePagesMenu;

class CarSelection : public kr::Component {
 public:
  static constexpr int kFirstVehicle = 1;
  static constexpr int kLastVehicle = 11;

  KR_INSTANCE_SLOT(CarSelection, instance, {.fill = kr::kAtCreate});

  int CurIndex = kFirstVehicle;
  std::vector<int> carPrices;  // coins, vehicle n at index n - 1
  std::vector<kr::Ref<kr::Object>> AllDinos, AllSpecs, Carnames;
  kr::Ref<kr::Text> PriceText, MoneyAvail;
  kr::Ref<kr::Object> BuyButton, PlayButton, PricePatch, Lock;
  kr::Ref<VehiclePagesMenu> menu;  // the menu whose store a short balance opens; none in the garage

  void OnCreate() override;

  // Shows vehicle CurIndex alone, its lock, price and buy or play control, and the balance.
  void UpdateDinos();
  // One vehicle on (`inc`) or back, held inside the carousel.
  void UpdateIndex(bool inc);
  void BuyCar();
  // Stores CurIndex under "SelectedVehicle" and loads "InGame" through "Loading".
  void GotoLevel();

 private:
  int LastIndex() const;
  int PriceOf(int n) const;  // -1 when vehicle n is not for sale
};

}  // namespace kickramp
