/*
 * Runs the interface of a level: the health and parking bars, the blueprint counter, the control
 * toggle and the pages listed in allPages, which are reached by index. OnStart finds the vehicle
 * and camera and fills in the first readouts. ShowInGameAfterLevelsShown then starts play by
 * setting the global game state, showing the HUD and aiming the follow camera at the vehicle. The
 * blueprint and coin rewards each show a page with its animator on and take it away again after a
 * delay. Pause and control changes are passed on to GameManager and MobileControlButtons, and
 * nothing happens when those are absent.
 */
#include "game/ui/ingame/in_game_ui_manager.h"

#include "engine/script/script_statics.h"

#include <string>

#include "engine/anim/animator.h"
#include "engine/core/engine.h"
#include "engine/core/registry.h"
#include "engine/ui/image.h"
#include "engine/ui/text.h"
#include "game/camera/camera_smooth_follow.h"
#include "game/level/game_manager.h"
#include "game/state/player_prefs.h"
#include "game/state/pref_keys.h"
#include "game/state/static_variables.h"
#include "game/ui/ingame/control_icon.h"
#include "game/vehicle/camera_values.h"
#include "game/vehicle/in_game_car_handler.h"
#include "game/vehicle/mobile_control_buttons.h"
#include "game/vehicle/vehicle_controller.h"
#include "game/ui/pages/page_set.h"

namespace kickramp {

namespace {
constexpr double kControlsDelaySeconds = 0.01;
constexpr double kBluePrintShownSeconds = 2.0;
constexpr double kBluePrintFadeSeconds = 0.5;
constexpr double kCoinsShownSeconds = 2.0;
constexpr int kBluePrintsPerBox = 100;

}  // namespace

// Fields outside the required ones may be unset in the scene: TakeVehicle looks up _camScript and
// obj_SelectedVehicle itself, and OnStart logs an allPages list of the wrong length.
KR_REGISTER_COMPONENT(InGameUiManager) {
  t.Base<InGameUiRoot>();
  KR_FIELD(Hud);
  KR_REQUIRED_FIELDS(healthBar, parkingBar);
  KR_FIELD(bluePrintImage);
  KR_FIELD(bluePrintTxt).Required();
  KR_FIELDS(allPages, _camScript);
  KR_REQUIRED_FIELDS(ControlSelPage, script_MobileControls, mImg_btnControl);
  KR_FIELDS(msprite_Steering, msprite_Button, CarUnlockBox, obj_SelectedVehicle);
  KR_OPS(ControlsSet, ChangeControls, ChangeImage, PauseGame, CloseHelp, CloseControlSelectionPage,
         ShowInGameAfterLevelsShown, ShowBluePrint, ShowCoins, HideCoins, ClosePage);
}

void InGameUiManager::OnStart() {
  // The short delay makes ControlsSet run after OnStart has returned, not inside it.
  Invoke(&InGameUiManager::ControlsSet, kControlsDelaySeconds);
  TakeVehicle();
  if (kr::Object* bar = ParkingBarParent()) bar->SetActive(false);
  if (kr::Text* t = bluePrintTxt.Get())
    t->SetText(std::to_string(keys::BluePrintCount.Get(PlayerPrefs(GetEngine()))));
  // A wrong length is only logged and the start carries on; a list that is too long is reported as
  // well.
  if (allPages.size() != kPageCount)
    Log().Error("InGameUiManager on " + GetObject().Path() + ": allPages lists " + std::to_string(allPages.size()) +
                " pages, not 8; the missing ones are skipped");
}

// Fills only references that are still unset, so scene wiring wins. It runs at OnStart and again
// when play begins, which picks up a vehicle the holder could not give earlier.
void InGameUiManager::TakeVehicle() {
  // The interface is a template of its own; a scene that does not point it at its camera gets the
  // camera tagged "GameCamera".
  if (!_camScript)
    if (kr::Object* cam = GetEngine().FindWithTag("GameCamera")) _camScript = cam->GetComponent<CameraSmoothFollow>();
  // A vehicle already taken is kept, even if the holder's selection has changed since.
  if (obj_SelectedVehicle) return;
  if (InGameCarHandler* holder = InGameCarHandler::instance.Get()) obj_SelectedVehicle = holder->GetCharSelected();
  else Log().Warning("InGameUiManager: the scene has no vehicle holder; play begins without a vehicle");
}

kr::Object* InGameUiManager::PageObject(int index) const { return PageIn(allPages, index); }
void InGameUiManager::SetHealthFill(float fill) { SetBarFill(healthBar, fill); }
kr::Object* InGameUiManager::ParkingBarParent() const { return BarParent(parkingBar); }
void InGameUiManager::SetParkingFill(float fill) { SetBarFill(parkingBar, fill); }

void InGameUiManager::ControlsSet() {
  if (MobileControlButtons* c = script_MobileControls.Get()) c->ControlsSet();
}

void InGameUiManager::ChangeControls() {
  if (MobileControlButtons* c = script_MobileControls.Get()) c->ChangeControls();
}

void InGameUiManager::ChangeImage() {
  ApplyControlIcon(mImg_btnControl.Get(), StaticVariables::mControlState, msprite_Steering, msprite_Button);
}

void InGameUiManager::PauseGame() {
  if (GameManager* gm = GameManager::_instance.Get()) gm->PauseGame();
}

// Counterpart of the level 1 branch in ShowInGameAfterLevelsShown: it brings back the HUD hidden
// there, then offers the choice of controls.
void InGameUiManager::CloseHelp() {
  ShowPage(kHelpPage, false);
  ShowHud(true);
  PageSet::Show(ControlSelPage, true);
}

void InGameUiManager::CloseControlSelectionPage() { PageSet::Show(ControlSelPage, false); }

void InGameUiManager::ShowInGameAfterLevelsShown() {
  TakeVehicle();
  // Set before the camera checks, so play begins even when no follow camera is found.
  StaticVariables::mGameState = eGameState::GamePlay;
  ShowHud(true);
  // Level 1 opens with the help page in place of the HUD, while the state is already GamePlay.
  if (keys::SelectedLevel.Get(PlayerPrefs(GetEngine())) == 1) {
    ShowPage(kHelpPage, true);
    ShowHud(false);
  }
  CameraSmoothFollow* cam = _camScript.Get();
  if (!cam) {
    Log().Warning("InGameUiManager: no follow camera is set; the camera stays where it is");
    return;
  }
  cam->GetObject().SetActive(true);
  kr::Object* car = obj_SelectedVehicle.Get();
  // Without a vehicle, a VehicleController or this preset, the camera keeps its present distance
  // and height.
  if (auto* vc = car ? car->GetComponent<VehicleController>() : nullptr) {
    if (std::optional<CameraValues> start = vc->CameraValue(camera_preset::JumpAndStart)) {
      cam->UpdateCameraDistanceVal(start->fDistance());
      cam->UpdateCameraHeightVal(start->fHeight());
    }
  }
  cam->ChangeModeOfCamera(CameraSmoothFollow::eCameraMode::MoveCamera);
  cam->ChangeTarget(car);
}

void InGameUiManager::SetPageAnimation(int index, bool on) {
  if (kr::Object* page = PageObject(index))
    if (auto* anim = page->GetComponent<kr::Animator>()) anim->SetEnabled(on);
}

void InGameUiManager::ShowBluePrint() {
  kr::Prefs& prefs = PlayerPrefs(GetEngine());
  const int count = keys::BluePrintCount.Get(prefs) + kBluePrintsPerBox;
  // The new total is stored before anything is shown, so the reward does not depend on the label
  // or page being set. A stored 250 becomes 350.
  keys::BluePrintCount.Set(prefs, count);
  if (kr::Text* t = bluePrintTxt.Get()) t->SetText(std::to_string(count));
  ShowPage(kBluePrintPage, true);
  SetPageAnimation(kBluePrintPage, true);
  StartRoutine(DisableBluePrintObj());
}

kr::Routine InGameUiManager::DisableBluePrintObj() {
  co_await kr::WaitSeconds(kBluePrintShownSeconds);
  // Adds to the wait above: the page goes 2.5 s after the routine starts, 2.0 shown plus 0.5 for
  // the fade.
  co_await kr::WaitSeconds(kBluePrintFadeSeconds);
  ShowPage(kBluePrintPage, false);
  SetPageAnimation(kBluePrintPage, false);
}

// Display only: no coin balance changes here.
void InGameUiManager::ShowCoins() {
  ShowPage(kLuckyCoinsPage, true);
  SetPageAnimation(kLuckyCoinsPage, true);
  Invoke(&InGameUiManager::HideCoins, kCoinsShownSeconds);
}

void InGameUiManager::HideCoins() {
  ShowPage(kLuckyCoinsPage, false);
  SetPageAnimation(kLuckyCoinsPage, false);
}

}  // namespace kickramp
