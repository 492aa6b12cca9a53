// WelcomePageHandler: the first-run page on the persistent ad object. It is shown while
// "IsGotWelcomeGift" is absent; only the acceptance of the terms stores it, so a claim alone or
// closing the app brings the page back at the next first-scene step or launch.
//
// The ad orchestrator's first-scene step (AdManager.LoadFirstScene) opens it, as the FirstRunPage
// the scene names in AdManager.welcomePage, and is called again by Close(). Without that orchestrator in the scene, Close() takes its place: the menu scene (scene
// number 1) once the terms are accepted, this page again otherwise.
#pragma once

#include "engine/core/component.h"
#include "engine/core/ref.h"
#include "engine/script/script_statics.h"
#include "engine/ui/ui_fwd.h"
#include "game/ads/first_run_page.h"

namespace kickramp {

class WelcomePageHandler : public FirstRunPage {
 public:
  KR_INSTANCE_SLOT(WelcomePageHandler, instance, {.fill = kr::kAtCreate});
  static constexpr int kMenuSceneIndex = 1;

  kr::Ref<kr::Object> PopUp;
  kr::Ref<kr::Button> ClaimBtn;
  kr::Ref<kr::Text> Desc;  // authored text; the page does not write it

  // True while "IsGotWelcomeGift" is absent (the first run has not ended).
  static bool ShouldShow(kr::Engine& engine);
  // The page is showing: read by the remote configuration before it opens the menu.
  bool IsShowing() const override;

  void OnCreate() override;
  void Open() override;
  void Close();
  void claimBtnClick();
  void Acceptbuttonclicked();
  void Closeappclicked();
  void Termsbuttonclicked();
  void Privacypolicyclicked();
};

}  // namespace kickramp
