// InGameUiManager: the game scene's interface root. It owns the HUD, the eight in-game pages by
// index (game/level/in_game_ui_root.h names them), the health and parking bars, the blueprint counter
// and pop-up, the lucky-box coins pop-up, the control-selection page and the control-mode toggle.
// When play begins it points the follow camera at the player's vehicle.
//
// Start: ControlsSet 0.01 s later; the vehicle from the holder (InGameCarHandler); the parking bar's
// parent hidden; the stored "bluePrintCount" on the counter. The level controller may begin play
// before this component started (start order is the engine's), so beginning play takes the vehicle
// from the holder itself when it has none yet.
//
// Pop-up timing runs on game time: the blueprint pop-up hides 2.5 s after it opened and the coins
// pop-up 2 s after, both stalling while the game is paused.
#pragma once

#include <vector>

#include "engine/core/ref.h"
#include "engine/core/routine.h"
#include "engine/core/value.h"
#include "engine/script/script_statics.h"
#include "engine/ui/ui_fwd.h"
#include "game/level/in_game_ui_root.h"

namespace kickramp {

class CameraSmoothFollow;
class MobileControlButtons;

class InGameUiManager : public InGameUiRoot {
  KR_REGISTRY_ACCESS;

 public:
  KR_INSTANCE_SLOT(InGameUiManager, _instance, {.fill = kr::kAtStart});

  kr::Ref<kr::Object> Hud;
  kr::Ref<kr::Image> healthBar;
  kr::Ref<kr::Image> parkingBar;
  kr::Ref<kr::Object> bluePrintImage;  // not used by the code
  kr::Ref<kr::Text> bluePrintTxt;
  std::vector<kr::Ref<kr::Object>> allPages;
  kr::Ref<CameraSmoothFollow> _camScript;
  kr::Ref<kr::Object> ControlSelPage;
  kr::Ref<MobileControlButtons> script_MobileControls;
  kr::Ref<kr::Image> mImg_btnControl;
  kr::AssetRef msprite_Steering, msprite_Button;
  kr::Ref<kr::Object> CarUnlockBox;    // not used by the code

  void ControlsSet();
  void ChangeControls();
  void ChangeImage();
  void PauseGame();
  void CloseHelp();
  void CloseControlSelectionPage();
  void HideCoins();
  // A page's own close button (the resume offer's way out hides it before the run fails).
  void ClosePage(int index) { ShowPage(index, false); }

  kr::Object* SelectedVehicle() const { return obj_SelectedVehicle.Get(); }

  // --- InGameUiRoot ---
  kr::Object* HudObject() const override { return Hud.Get(); }
  kr::Object* PageObject(int index) const override;
  void SetHealthFill(float fill) override;
  kr::Object* ParkingBarParent() const override;
  void SetParkingFill(float fill) override;
  void ShowInGameAfterLevelsShown() override;
  void ShowBluePrint() override;
  void ShowCoins() override;

  void OnStart() override;

 private:
  kr::Routine DisableBluePrintObj();
  // The vehicle from the holder and, when unset, the camera tagged "GameCamera".
  void TakeVehicle();
  void SetPageAnimation(int index, bool on);

  kr::Ref<kr::Object> obj_SelectedVehicle;
};

}  // namespace kickramp
