// UIHandler: the page controller of the page-state menu ("F_Menu"), the menu whose play buttons
// leave through the loading scene "LoadingScene".
//
// The whole menu runs on one global value, StaticVariables::mGameState. Every button of the menu
// calls OnButtonClick with a fixed name, and the reaction depends on the state and the name: the
// menu's PageSet (on the same object) holds the pages and the transition table, written in the
// scene, and OnButtonClick is a look-up in it. A page change first sets the state to None; the new
// page's pop-up entrance (PopUpAnimationHandler) stores the page's own state when it has finished.
// So a press made while a page changes or animates in finds None and is ignored, apart from its
// click sound. The page routines below are calls into the page set.
//
// Times are game seconds; the page routines run on this component, so they stop with it.
// `Instance` is the handler of the live menu, null while none is active; callers check it.
// The device back key is not handled here (the exit prompt takes it).
#pragma once

#include <string>

#include "engine/core/component.h"
#include "engine/core/ref.h"
#include "engine/core/routine.h"
#include "engine/tween/tween_service.h"
#include "engine/script/script_statics.h"
#include "engine/ui/ui_fwd.h"
#include "game/state/game_enums.h"

namespace kickramp {

class PageSet;

class UIHandler : public kr::Component {
 public:
  KR_INSTANCE_SLOT(UIHandler, Instance, {.fill = kr::kAtCreate, .fillIfEmpty = kr::kAtActivate, .clear = kr::kAtDeactivate});

  // Seconds of the screen fade in either direction.
  static constexpr double kFadeSeconds = 0.25;
  // Seconds between a play press and the load of the loading scene (the fade runs meanwhile).
  static constexpr double kPlayDelaySeconds = 0.5;
  // Seconds after the main menu's entrance starts before the daily bonus is offered.
  static constexpr double kDailyBonusDelaySeconds = 1.0;

  // --- pages (scene objects, each with a PopUpAnimationHandler) ---
  kr::Ref<kr::Object> obj_Menu, obj_Modes, obj_LevelSelect, obj_Settings, obj_Shop, obj_DailyBonus,
      obj_FreeCash, obj_Rate1, obj_Rate2;

  // The page "Back" returns to from the coin shop; set on every way into the shop.
  eGameState mPrevState = eGameState::None;
  // Last carousel index seen by UpdateLevelDetails; -1 forces the first update.
  int currentVal = -1;
  // Opacity of the full-screen fade image `_img`, 0..1.
  float alphaVal = 1;
  kr::Ref<kr::Image> _img;
  kr::Ref<kr::SwipeSelector> _ctrl;      // the level carousel; its index is the level - 1
  kr::Ref<kr::Object> obj_PlayBtn;       // the level page's play button
  kr::Ref<kr::Object> obj_PlusButton;    // "+" beside the coin counter; its parent has the click animation
  kr::Ref<kr::Object> txt_SoundOn, txt_SoundOff;
  kr::Ref<kr::Object> spr_SignIn, spr_SignOut;
  kr::Ref<kr::Dropdown> _langSelec;

  void OnCreate() override;
  void OnActivate() override;
  void OnStart() override;
  void OnFrame() override;

  // The single entry of every menu button.
  void OnButtonClick(const std::string& _btnName);

  // --- page routines: wait `delay` game seconds, then show (state None, the entrance stores the
  // page's state) or close (the exit hides the page; the state is left alone) ---
  kr::Routine ShowMenuPage(float delay);
  kr::Routine CloseMenuPage(float delay);
  kr::Routine ShowModesPage(float delay);
  kr::Routine CloseModesPage(float delay);
  kr::Routine ShowLevelsPage(float delay);
  kr::Routine CloseLevelsPage(float delay);
  kr::Routine ShowSettingsPage(float delay);
  kr::Routine CloseSettingsPage(float delay);
  kr::Routine ShowShopPage(float delay);
  kr::Routine CloseShopPage(float delay);
  kr::Routine ShowDailyBonusPage(float delay);
  kr::Routine CloseDailyBonusPage(float delay);
  kr::Routine ShowFreeCashPage(float delay);
  kr::Routine CloseFreeCashPage(float delay);
  kr::Routine ShowRate1Page(float delay);
  kr::Routine CloseRate1Page(float delay);
  kr::Routine ShowRate2Page(float delay);
  kr::Routine CloseRate2Page(float delay);

  // Shows or hides the "+" button and switches its parent's click animation to match.
  void SetPlusButtonState(bool Visibility);
  // The settings page's sound button: the sound player switches sound on or off.
  void ChangeSoundState();
  // The sound toggle's labels follow the stored sound status.
  void checkForSoundButtons();
  // Follows the carousel: saves the centred level as the selection and greys out and locks the
  // play button on a locked level (green and usable otherwise).
  void UpdateLevelDetails();

  // The screen fade: the fade image's alpha tweens to 0 (FadeOut) or 1 (FadeIn), linearly.
  void FadeIn();
  void FadeOut();
  void OnValueChange(float valChange);

  // Start play through "LoadingScene": level mode to "Levels", free roam to "Game".
  void LevelsPlay();
  void FreeRoamPlay();

  void OnSignedInResponse();
  void OnSignedOutResponse();
  // The language dropdown's choice; only logged, the game has one language.
  void OnLangchange(int index);

 private:
  // The page set beside the handler (null, with an error logged, when the scene gives none).
  kr::Ref<PageSet> Pages();
  void Fade(float to);

  kr::TweenId fade_;
};

}  // namespace kickramp
