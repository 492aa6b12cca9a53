// SavePointPopUp: the resume offer (page 2 of the interface root). The level controller shows it
// when health runs out or a fail zone is entered. While it shows, the player's vehicle is frozen and
// `saveTime` falls by 0.05 every frame (a fixed step per frame, not per second); `circle` shows
// saveTime / totalTime. At 0 the page hides itself and the level controller fails the run. The offer
// shows at most once per scene run: resuming loads the level again, running out hides it for good.
//
// ContinueGame asks the ad manager for a rewarded video; only a video that earned its reward resumes
// from the last checkpoint reached: the scene being played is loaded again through "Loading" with
// the checkpoint index kept, so the vehicle restarts there. A skipped or failed video, or none at
// all, leaves the countdown running.
#pragma once

#include "engine/core/component.h"
#include "engine/core/ref.h"
#include "engine/ui/ui_fwd.h"

namespace kickramp {

class SavePointPopUp : public kr::Component {
  KR_REGISTRY_ACCESS;

 public:
  static constexpr float kStepPerFrame = 0.05f;

  float totalTime = 10;  // the countdown's full length, in steps of kStepPerFrame
  float saveTime = 10;   // what remains of it
  kr::Ref<kr::Image> circle;

  void OnStart() override;
  void OnFrame() override;

  void ContinueGame();
  void WatchVideoToContinue();
  // The rewarded video's answer.
  void OnVideoResult(bool success);
  bool PopUpIsShowing() { return popUpIsShowing; }

 private:
  bool popUpIsShowing = true;
};

}  // namespace kickramp
