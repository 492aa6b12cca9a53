// MenuHandler: a small page controller of the page-state family: a main page and a settings page
// switched with their page tweens, a coin label, a sound toggle, and play, which opens the showroom
// "F_Upgrade" through the loading scene "LoadingScene".
//
// Every start stores 20 under "UnlockedLevels" (the level buttons of the level-session menu then all
// open), makes the menu scene open on its level page next time (StaticVariables::isShowLevelsPage),
// restores the listener volume from the sound status after the loading page silenced it, and stores
// the arrow buttons (2) as the control scheme, whatever they held.
//
// The buttons go through the PageSet beside it: OnBtnClick plays the click and runs the set's row of
// the button's name (taken in any state); the settings and back rows switch the pages ("switch P":
// every page's tween-out and scale zero, then page P at scale one with its tween-in; pages without
// a PageAnimHandler only change scale), the others call the operations below. A name without a row
// does nothing. `_instance` is the handler created last; it reads null once that one is gone.
#pragma once

#include <string>
#include <vector>

#include "engine/core/component.h"
#include "engine/core/ref.h"
#include "engine/script/script_statics.h"

namespace kr {
class Object;
class Text;
}  // namespace kr

namespace kickramp {

class PageSet;

class MenuHandler : public kr::Component {
 public:
  static constexpr int kUnlockedLevelsAtStart = 20;
  static constexpr int kArrowButtons = 2;  // control scheme stored at every start
  static constexpr const char* kMoreGamesLink = "market://search?q=pub:Pellomar";
  // Game seconds.
  static constexpr double kSignInCheckSeconds = 0.5;

  KR_INSTANCE_SLOT(MenuHandler, _instance, {.fill = kr::kAtCreate});

  std::vector<kr::Ref<kr::Object>> mg_UIObjs;  // pages: 0 main, 1 settings
  kr::Ref<kr::Text> Text_TotalCoins;
  kr::Ref<kr::Object> Text_SoundOn, Text_SoundOff;
  kr::Ref<kr::Object> spr_SignIn, spr_SignOut;
  kr::Ref<kr::Object> Btn_Rate;  // kept for the scenes; no behaviour
  int mi_PageID = 0;             // kept for the scenes; nothing reads it

  void OnStart() override;

  // Shows page `ID` alone (the set's switch); an ID outside mg_UIObjs changes nothing.
  void Enable_UIObj(int ID);
  void Update_CoinsText();
  // The single entry of the menu's buttons, by the button's name.
  void OnBtnClick(std::string _str);
  void checkForSoundButtons();
  // The steps of the rows that leave the pages: the sound switch, the publisher's store page, and
  // play ("F_Upgrade" through "LoadingScene").
  void ChangeSoundState();
  void OpenMoreGames();
  void Play();
  void OnSignedInResponse();
  void OnSignedOutResponse();
  // The sign-in and social services: none on this platform, so these do nothing.
  void CheckSignInState() {}
  void SetSocialButtonVisibility() {}

 private:
  // The set beside the handler; logs and reads null when there is none.
  kr::Ref<PageSet> Pages();
};

}  // namespace kickramp
