// GameAdController: the game-ad page, the maker's own full-screen interstitial: a locally stored
// video of another game (played on the page by the video controller of the cross-promotion) with
// a store link. One instance (`Instance`, set when it is created), on the persistent ad object.
//
// The page is this component's object. It starts active in the scene so that it can record
// itself, and hides itself when it is created; it shows only while a game ad plays. Opening locks
// the close button for kCloseLockSeconds of game time while CloseFillImg fills from 0 to 1 around
// it. Tapping the ad opens its store link (AdManager.GameAdsLinkToList[CurrentGameAdIndex], read
// from the configuration); closing the page without having tapped it opens the link too, so the
// link opens once either way.
//
// Failures are caught and logged with kAdErrorPrefix (ad_error_log.h). Without a tweening service
// the close button is unlocked at once, so the page can always be left.
#pragma once

#include "engine/core/component.h"
#include "engine/core/ref.h"
#include "engine/tween/tween_service.h"
#include "engine/script/script_statics.h"
#include "engine/ui/ui_fwd.h"

namespace kickramp {

class GameAdController : public kr::Component {
 public:
  KR_INSTANCE_SLOT(GameAdController, Instance, {.fill = kr::kAtCreate});

  static constexpr double kCloseLockSeconds = 5.0;  // game time

  // --- set in the scene ---
  kr::Ref<kr::Image> CloseFillImg;  // filled image around the close button
  kr::Ref<kr::Button> CloseBtn;

  // The entry of the game-ad lists being shown; the video controller sets it from the ad manager's
  // rotation when it fetches the video.
  int CurrentGameAdIndex = 0;
  bool IsGameAdClicked = false;

  void OnCreate() override;

  void Open();
  void Close();
  void GameAdClick();
  // Fill of CloseFillImg, 0..1; the close button works from 1 on.
  void FillCloseButton(float currentVal);

 private:
  kr::TweenId fill_;
};

}  // namespace kickramp
