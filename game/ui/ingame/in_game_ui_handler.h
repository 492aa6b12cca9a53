// InGameUIHandler: the game scene's page-flow component, with the HUD readouts and the results
// pages of the finish.
//
// Page flow. Every button of its pages calls OnButtonClick with a fixed name; the reaction depends on
// the name and the global StaticVariables::mGameState: the PageSet beside the handler holds the pages
// and the transition table, written in the scene, and OnButtonClick is a look-up in it. A page change
// sets the state to None first, and the new page's pop-up entrance (PopUpAnimationHandler) stores the
// page's own state once it has finished, so a press made while a page changes finds None and only
// clicks. A page object without a PopUpAnimationHandler is shown and its state stored at once. The
// page routines are calls into the page set and run in game time (pause stalls them).
//
// Results pages. ShowLCPage (the finish, started by the player vehicle) and ShowLFPage (the fail
// page) are one routine over two pages: they count the air-time, level and destruction figures up
// from zero over 1.5 s and pay their total into the page-state coin balance
// StaticVariables::iTotalCoins, once per call. on2XSuccess pays the last total a second time (the
// double-coins rewarded video).
//
// HUD: the air-time readout with its pulse, the damage and gas bar fills, its copy of the
// control-mode toggle, the in-game panel, the help and task panels and the "+" button.
//
// `_damageVal` counts whole seconds spent in GamePlay since the scene began; it and the air time
// start at 0 with each scene. `Instance` is the handler of the live scene; callers check it.
#pragma once

#include <string>

#include "engine/core/component.h"
#include "engine/core/ref.h"
#include "engine/core/routine.h"
#include "engine/core/value.h"
#include "engine/script/script_statics.h"
#include "engine/ui/ui_fwd.h"
#include "game/state/game_enums.h"

namespace kickramp {

class CameraSmoothFollow;
class MobileControlButtons;
class PageSet;

class InGameUIHandler : public kr::Component {
  KR_REGISTRY_ACCESS;

 public:
  KR_INSTANCE_SLOT(InGameUIHandler, Instance, {.fill = kr::kAtCreate, .fillIfEmpty = kr::kAtActivate, .clear = kr::kAtDeactivate});

  // Store link of every "MoreGames" button: the publisher's games.
  static constexpr const char* kMoreGamesLink = "market://search?q=pub:Pellomar";
  // Seconds a results count-up takes.
  static constexpr double kCountUpSeconds = 1.5;

  // --- HUD ---
  kr::Ref<kr::Object> Airtime_val;        // the air-time readout
  kr::Ref<kr::Text> txt_AirTimeVal;       // its text
  kr::Ref<kr::Image> img_DamageVal;       // optional
  kr::Ref<kr::Image> _GasImg;
  kr::Ref<kr::Image> mImg_btnControl;     // icon of the control-mode toggle
  kr::AssetRef msprite_Steering, msprite_Button;
  kr::Ref<kr::Object> obj_InGame;         // the in-game panel
  kr::Ref<kr::Object> mg_HelpObj, mg_TaskObj;
  kr::Ref<kr::Object> obj_PlusButton;     // "+" beside the coin counter; its parent has the click animation
  kr::Ref<MobileControlButtons> script_MobileControls;

  // --- pages (each opened by a page routine carries a PopUpAnimationHandler) ---
  kr::Ref<kr::Object> obj_VS, obj_CC;     // vehicle selection and its companion
  kr::Ref<kr::Object> obj_Shop, obj_FreeCash, obj_Pause;
  kr::Ref<kr::Object> obj_LC, obj_LF;     // level-win and level-fail results
  kr::Ref<kr::Object> obj_Rate, obj_Share;
  kr::Ref<kr::Object> obj_CoinShop, obj_Free500;  // shown with the results pages
  kr::Ref<kr::Object> obj_Locked, obj_Unlocked;   // panels of the vehicle selection page
  kr::Ref<kr::Object> _Player;            // the driver walking to the vehicle; may be unset
  kr::Ref<CameraSmoothFollow> _camScript; // the scene's follow camera when unset
  kr::Ref<kr::Object> obj_bestScore;      // new-best badge (free roam)
  kr::Ref<kr::Object> _2XButton;          // double coins on the win page

  // --- results labels ---
  kr::Ref<kr::Text> txt_AirTimeRewards, txt_LevelsRewards, txt_DestructionRewards, txt_Rewards;
  kr::Ref<kr::Text> txt_AirTimeRewards_LF, txt_LevelsRewards_LF, txt_DestructionRewards_LF, txt_Rewards_LF;
  kr::Ref<kr::Text> txt_AirTimeLC, txt_AirTimeLF;

  // Seconds of air time last shown; the results pages pay for it.
  float i_AirtimeVal = 0;
  // Whole seconds of play counted so far (the destruction figure's base).
  int _damageVal = 0;

  void OnCreate() override;
  void OnActivate() override;
  void OnStart() override;
  void OnFrame() override;
  // Going to the background during play opens obj_Pause, when set (state Pause, time scale 0).
  void OnApplicationPause(bool paused) override;

  // The single entry of every page button.
  void OnButtonClick(const std::string& _btnName);

  // --- page routines: `delay` in game seconds ---
  kr::Routine ShowPausePage(float delay);
  // Immediate: state Pause, page shown, time scale 0.
  void OpenPausePage();
  // Immediate: time scale 1, page hidden, state GamePlay.
  void ClosePausePage();
  kr::Routine ShowShopPage(float delay);
  kr::Routine CloseShopPage(float delay);
  kr::Routine ShowFreeCashPage(float delay);
  kr::Routine CloseFreeCashPage(float delay);
  kr::Routine ShowVehicleSelectionPage(float delay);
  kr::Routine CloseVehicleSelectionPage(float delay);
  kr::Routine ShowRatePage(float delay);
  kr::Routine CloseRatePage(float delay);
  kr::Routine ShowSharePage(float delay);
  kr::Routine CloseSharePage(float delay);
  // The results pages; see the file comment.
  kr::Routine ShowLCPage(float delay);
  kr::Routine ShowLFPage(float delay);
  // Starts ShowLCPage on this handler (the vehicle's finish calls it; scripts too).
  void StartLCPage(float delay);
  void StartLFPage(float delay);
  // Buttons of the results pages: the rate or the share page over them, once their state is in.
  void StartRatePage(float delay);
  void StartSharePage(float delay);
  // The course's own end in a scene without a level controller (the page-state game scenes): the
  // parking bay held (`reachedEnd`) opens the win results, a fail zone the fail results, 1.5 s
  // later; only during play, so the first end counts.
  void OnCourseEnded(bool reachedEnd);

  // Level mode: the level page of the menu on return; always through "LoadingScene".
  void LoadNextScene();
  void OnNextClick();
  // The steps of the page rows that leave or reload the scene.
  void LoadLoadingScene(const std::string& target);
  void ReloadScene();
  void SetTimeScale(float scale);
  // Whether the page-state menu opens on its level page when the player comes back.
  void SetShowLevelsPage(bool shown);
  void OpenMoreGames();
  // The camera button: the follow camera's next view.
  void ChangeCameraPoint();
  // Play begins after the intro camera (its skip button) or the driver's get-in: state GamePlay, the
  // vehicle live, the camera on it, the selection page and its coin buttons gone.
  void ShowInGameAfterLevelsShown();
  // Takes the vehicle from the holder again.
  void GamePlay();

  // --- in-game vehicle selection ---
  // 0.5 s after "Play": the driver walks to the door, gets in, and play begins 6 s after the
  // press; a vehicle without a door position begins play at once.
  void OnPlayClick();
  void PlayOpenDoorAnimation();
  // Buys vehicle `selectedCarNo` with iTotalCoins; too few coins opens the coin shop instead.
  void OnBuyClick();
  void OnVideoSuccess();
  void OnShareSuccess();
  // The vehicle's "MyChar" zone event (VehicleController.onCharZoneEnter, wired in the scene); the
  // number is not used (nothing chooses selectedCarNo).
  void OnTriggerCarEnter(int carNo);
  void OnTriggerCarExit();
  void SetSocialButtonVisibility() {}
  void SetSelectedCarNo(int carNo) { selectedCarNo = carNo; }
  int SelectedCarNo() { return selectedCarNo; }

  // --- results ---
  void on2XSuccess();
  void ChangeRewards(int Val);
  void ChangeAirTimeRewards(int Val);
  void ChangeLevelRewards(int Val);
  void ChangeDestructionRewards(int Val);
  void ChangeRewards_LF(int Val);
  void ChangeAirTimeRewards_LF(int Val);
  void ChangeLevelRewards_LF(int Val);
  void ChangeDestructionRewards_LF(int Val);
  int Rewards() { return rewards; }

  // --- HUD ---
  // A jump started: show the readout and pulse it (1.1 x scale, 0.25 s each way, until landing).
  void EnableAirTime();
  // The run's air time so far, as "0.000 sec".
  void UpdateAirTime(float val);
  // The vehicle landed: the pulse stops, the readout stays.
  void DisableAirTime();
  void UpdateDamageVal(float val);
  void UpdateProgressBarOfGas(float val);
  // The toggle shows the scheme a press switches to.
  void ChangeImage();
  void ControlsSet();
  void ChangeControls();
  void ShowInGame();
  void DisableInGameUI();
  void Close_HelpObj();
  void Close_TaskObj();
  // Shows or hides the "+" button and switches its parent's click animation to match.
  void SetPlusButtonState(bool Visibility);

 private:
  struct ResultsPage;
  static const ResultsPage kWinPage, kFailPage;
  kr::Routine ShowResults(const ResultsPage& r, float delay);
  // The page set beside the handler; Pages() logs when the scene gives none.
  PageSet* FindPages();
  kr::Ref<PageSet> Pages();
  // The count-up of one figure from `from` to `to` into `show`.
  void CountUp(int from, int to, void (InGameUIHandler::*show)(int));
  void MarkOwned(int vehicleIndex);
  CameraSmoothFollow* Camera();

  eGameState mPrevState = eGameState::None;
  int selectedCarNo = -1;
  int rewards = 0, airtimeRewards = 0, levelRewards = 0, destructionRewards = 0;
  float _fTimerRewardTime = 0;
  kr::Ref<kr::Object> obj_SelectedVehicle;
};

}  // namespace kickramp
