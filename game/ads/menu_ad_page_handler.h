// MenuAdPageHandler: the full-screen menu ad, a picture of another game with its store link, on
// the persistent ad object above every page. One instance (`instance`); the page hides itself when
// created.
//
// The ad manager's menu-ad rule (on the page events whose slot is on, once per page per run on the
// menu pages while "IsMenuAdOnlyOnce" is 1, always once on the result pages) puts the picture on
// MenuAdImgNew and runs Open, which records the ad; this page then shows itself (showMenuAd): the
// picture fades in over 1 s of real time and the close button grows in after 2.5 s. Closing steps
// the ad manager to the next menu ad whose picture is present; a tap on the picture opens its
// store link and closes the page.
#pragma once

#include "engine/core/component.h"
#include "engine/core/ref.h"
#include "engine/surface/texture.h"
#include "engine/script/script_statics.h"
#include "engine/ui/ui_fwd.h"

namespace kickramp {

class MenuAdPageHandler : public kr::Component {
 public:
  KR_INSTANCE_SLOT(MenuAdPageHandler, instance, {.fill = kr::kAtCreate});

  static constexpr double kFadeSeconds = 1.0;  // real time
  static constexpr double kCloseDelaySeconds = 2.5;
  static constexpr double kCloseGrowSeconds = 0.4;

  // --- set in the scene ---
  kr::Ref<kr::RawImage> MenuAdImg;     // the framed picture that fades in
  kr::Ref<kr::RawImage> MenuAdImgNew;  // carries the ad's picture
  kr::Ref<kr::Object> CloseBtn;
  int OpenedMenuAdIndex = -1;

  void OnCreate() override;
  void OnDestroy() override;

  void Open();
  void showMenuAd();
  void Close();
  void MenuAdClick();
  bool IsOpen() const;
  // MenuAdImgNew carries a picture: the first menu ad has arrived.
  bool HasPicture() const;

 private:
  void SetPicture(const kr::TexturePtr& picture);
};

}  // namespace kickramp
