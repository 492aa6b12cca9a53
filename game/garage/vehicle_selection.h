// VehicleSelection: the vehicle page of the level-session menu. The player browses the vehicles
// numbered from 0, buys a locked one with the coin balance "TotalMoney", and picks an owned one, which
// is stored under "SelectedVehicle" (the game scene's vehicle holder shows that index). A vehicle N is
// owned when "DinoUnlocked" + N reads "true"; the menu controller stores that for vehicle 0 at every
// start, and the carousel (CarSelection) reads and writes the same keys.
//
// Vehicle i's model, name plate and statistics panel are element i of allCars, carNames and
// carSpecifications; its price is carsPrice[i]. A vehicle without a price (the list is short) or with
// a negative one is not for sale. Browsing stops at both ends of allCars.
//
// The three statistic bars grow from empty to i x 0.05 (speed), i x 0.075 (brake) and i x 0.065
// (handling) over 0.5 s after 0.12 s, in game time, each time the shown vehicle changes; vehicle 0 shows
// empty bars.
//
// The pointing-hand hint shows on the first visit only ("isFirstTimePlay").
#pragma once

#include <vector>

#include "engine/core/component.h"
#include "engine/core/ref.h"
#include "engine/tween/tween_service.h"
#include "engine/script/script_statics.h"
#include "engine/ui/ui_fwd.h"

namespace kickramp {

class VehiclePagesMenu;

class VehicleSelection : public kr::Component {
  KR_REGISTRY_ACCESS;

 public:
  static constexpr float kSpeedPerVehicle = 0.05f;
  static constexpr float kBrakePerVehicle = 0.075f;
  static constexpr float kHandlingPerVehicle = 0.065f;
  static constexpr double kBarSeconds = 0.5;
  static constexpr double kBarDelaySeconds = 0.12;

  KR_INSTANCE_SLOT(VehicleSelection, _instance, {.fill = kr::kAtStart});

  std::vector<int> carsPrice;  // coins, by vehicle number
  std::vector<kr::Ref<kr::Object>> allCars, carNames, carSpecifications;
  kr::Ref<kr::Text> totalCash, priceText;
  kr::Ref<kr::Object> buyBtn, storebuy, pricePatch;  // shown for a locked vehicle
  kr::Ref<kr::Object> selectBtn;                     // shown for an owned vehicle
  kr::Ref<kr::Object> dBPatch, bpPatch;              // hidden on every refresh
  kr::Ref<kr::Object> hand;                          // first-visit hint
  kr::Ref<kr::Image> mImg_barSpeed, mImg_barBrake, mImg_barHandling;
  kr::Ref<VehiclePagesMenu> menu;  // the menu controller whose showroom vehicles the page shows

  void OnStart() override;
  // Shows the menu controller's showroom vehicles and refreshes the page.
  void OnActivate() override;

  // Shows vehicle `indx` alone with its price and the buy or select controls, and the balance.
  void CheckIndx();
  void OnNextClick();
  void OnPrevClick();
  // Buys the shown vehicle when it is locked, for sale and affordable; otherwise changes nothing.
  void BuyBtnFun();
  // The hint's button: the hint goes for good.
  void UserAgrees();
  // Stores the shown vehicle as the one to drive; loads nothing.
  void GotoLevel();

  int CurrentIndex() const { return indx; }
  // The fill targets of the statistic bars for vehicle `i`: speed, brake, handling.
  static void BarTargets(int i, float& speed, float& brake, float& handling);

 private:
  void AnimateBars();
  bool Owned(int i) const;
  // carsPrice[i], or -1 when vehicle i is not for sale.
  int PriceOf(int i) const;
  void ShowCash();

  int indx = 0;
  std::vector<kr::TweenId> bars_;  // the bar tweens of the last refresh
};

}  // namespace kickramp
