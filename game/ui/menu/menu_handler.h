// MenuHandler: a small page controller of the page-state family: a main page and a settings page
// switched with their page tweens, a coin label, a sound toggle, and play, which opens the showroom
// "F_Upgrade" through the loading scene "LoadingScene".
//
// Every start stores 20 under "UnlockedLevels" (the level buttons of the level-session menu then all
// open), makes the menu scene open on its level page next time (StaticVariables::isShowLevelsPage),
// restores the listener volume from the sound status after the loading page silenced it, and stores
// the arrow buttons (2) as the control scheme, whatever they held.
//
// A page switch runs the tween-out of every page and flattens it to scale zero, then brings page ID
// back to scale one and runs its tween-in. Pages without a PageAnimHandler only change scale.
// `_instance` is the handler created last; it reads null once that one is gone.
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

class MenuHandler : public kr::Component {
 public:
  static constexpr int kUnlockedLevelsAtStart = 20;
  static constexpr int kArrowButtons = 2;  // control scheme stored at every start
  static constexpr const char* kMoreGamesLink = "market://search?q=pub:Pellomar";
  // Game seconds.
  static constexpr double kSignInCheckSeconds = 0.5;
  static constexpr double kSoundLabelSeconds = 0.1;
  static constexpr double kSocialButtonSeconds = 1.0;

  KR_INSTANCE_SLOT(MenuHandler, _instance, {.fill = kr::kAtCreate});

  std::vector<kr::Ref<kr::Object>> mg_UIObjs;  // pages: 0 main, 1 settings
  kr::Ref<kr::Text> Text_TotalCoins;
  kr::Ref<kr::Object> Text_SoundOn, Text_SoundOff;
  kr::Ref<kr::Object> spr_SignIn, spr_SignOut;
  kr::Ref<kr::Object> Btn_Rate;  // kept for the scenes; no behaviour
  int mi_PageID = 0;             // kept for the scenes; nothing reads it

  void OnStart() override;

  // Shows page `ID` alone; an ID outside mg_UIObjs changes nothing.
  void Enable_UIObj(int ID);
  void Update_CoinsText();
  // The single entry of the menu's buttons, by the button's name.
  void OnBtnClick(std::string _str);
  void checkForSoundButtons();
  void OnSignedInResponse();
  void OnSignedOutResponse();
  // The sign-in and social services: none on this platform, so these do nothing.
  void CheckSignInState() {}
  void SetSocialButtonVisibility() {}
};

}  // namespace kickramp
