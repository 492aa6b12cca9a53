// UpgradeManager: the vehicle showroom of the page-state family (scene "F_Upgrade").
//
// One vehicle at a time stands on a turntable; stepping through the list slides the next vehicle in
// from the entry point while the last one slides out (Set_Details, 0.25 s after every step). Locked
// vehicles are sold for the page-state coins (StaticVariables::iTotalCoins); ownership is one
// character of StaticVariables::strUnlockedVehicles ("1" owned). Vehicle 1 is not sold: the share
// control gives it. The same scene holds the level list and the store, switched by m_PageState.
//
// Every control calls OnBtnClick with its name. The showroom opens on the vehicle stored under
// "SelectedVehicle"; neither stepping nor playing writes that key.
//
// `_instance` is the showroom of the live scene, null once it is gone. Times are game seconds;
// positions are world units.
#pragma once

#include <string>
#include <vector>

#include "engine/core/component.h"
#include "engine/core/math.h"
#include "engine/core/ref.h"
#include "engine/core/routine.h"
#include "engine/script/script_statics.h"
#include "engine/ui/ui_fwd.h"

namespace kickramp {

class UpgradeManager : public kr::Component {
  KR_REGISTRY_ACCESS;

 public:
  enum class e_PageState : int { None = 0, Upgrade = 1, Store = 2, LevelSelection = 3 };

  // Showroom indices run 0..kLastVehicle.
  static constexpr int kLastVehicle = 35;
  // Seconds from a step to the slide, and of the slide itself.
  static constexpr double kDetailsDelaySeconds = 0.25;
  static constexpr double kSlideSeconds = 0.75;
  // The turntable's resting turn about the vertical axis during a slide, degrees.
  static constexpr float kStageYaw = 205.8f;
  // Seconds from the share press to the gift of vehicle 1.
  static constexpr double kShareSeconds = 1.0;

  KR_INSTANCE_SLOT(UpgradeManager, _instance, {.fill = kr::kAtCreate});

  e_PageState m_PageState = e_PageState::None;
  int mi_VehicleID = 0;
  std::vector<kr::Ref<kr::Object>> mg_Vehicles;  // by showroom index
  std::vector<int> mi_VehicleCost;               // coins, by showroom index
  kr::Ref<kr::Object> mt_StPoint, mt_EndPoint, mt_ShowcasePos;  // slide entry (right), exit (left), centre
  kr::Ref<kr::Object> mg_Stage;                  // the turntable (RotateObject)
  kr::Ref<kr::Text> Text_TotalCoins, Text_VehicleCost;
  kr::Ref<kr::Object> mg_BtnNext, mg_BtnPrev, mg_BtnBuy, mg_BtnPlay, mg_BtnFB;
  kr::Ref<kr::Object> mg_Btns;                   // the button bar (PageAnimHandler)
  kr::Ref<kr::Object> mg_Upgrade, mg_Store, mg_Levelselect;  // pages (PageAnimHandler)
  kr::Ref<kr::Object> mg_VehicleObj, mg_Scroll;
  kr::Ref<kr::Object> cam1, cam2, allcarsset, allcarsmainset, skip_btn;

  void OnStart() override;

  void Update_CoinsText();
  void Call_Page(e_PageState mstate);
  // Refreshes the step controls and schedules the slide (Set_Details) 0.25 s later.
  void DisplayVehicle();
  void OnBtnClick(const std::string& _str);
  // Buys the shown vehicle when the coins cover its price; otherwise nothing changes.
  void PurchaseCheck();
  // The share control's reward: vehicle 1.
  void OnShareSuccess();
  // The slide of the shown vehicle and the controls for it (see upgrade_manager.cpp).
  void Set_Details();
  void activemaincam();

  // Whether showroom vehicle `index` is owned in `unlocks`; false outside the string.
  static bool IsUnlocked(const std::string& unlocks, int index);
  // `unlocks` with character `index` set to "1"; the length is kept, an index outside it changes
  // nothing.
  static std::string WithUnlocked(std::string unlocks, int index);

 private:
  kr::Routine HideAfterSlide(kr::Ref<kr::Object> slidOut, kr::Vec3 to);
  void SetStageSpinning(bool on);
  void Unlock(int index);
  kr::Object* Vehicle(int index) const;

  bool is_Next = false;
  bool is_Prev = false;
};

}  // namespace kickramp
