// GameManager: the level controller of a game scene of the level session. It holds the run's health
// and its end states and opens the in-game pages of the interface root by index.
//
// Run states: playing -> resume offer (isReviewShowing) -> resumed (the scene is loaded again with
// the checkpoint kept: a new run) or failed (isLevelFailed); playing -> complete (isLevelComplete).
// Complete and failed are final for the loaded scene; calls that arrive in the wrong state
// (completion after failure or during the resume offer, failure without the resume offer, the resume
// offer after an end) are ignored. A fresh load of the scene makes a fresh GameManager.
//
// Ads: the start reports the InGame page event for the stored "SelectedLevel" and shows the
// standard banner; pause swaps it for the medium banner, resume swaps back. Each call checks that
// the ad singleton exists, so a game scene started on its own runs without ads.
//
// Time: the 3 s crash guard and the side warning run on game time, so they stall while paused.
#pragma once

#include "engine/core/component.h"
#include "engine/core/ref.h"
#include "engine/script/script_statics.h"

namespace kr {
class Object;
}

namespace kickramp {

class CameraSmoothFollow;
class InGameUiRoot;

class GameManager : public kr::Component {
  KR_REGISTRY_ACCESS;

 public:
  // The level controller of the loaded game scene, set when it starts; null once its scene is gone.
  KR_INSTANCE_SLOT(GameManager, _instance, {.fill = kr::kAtStart});

  // The player's vehicle, found when the component starts.
  kr::Ref<kr::Object> player;
  // Remaining health; the scene sets the start value (3 is a full bar: the bar shows health / 3).
  float playerHealth = 3;
  // The follow camera whose view ChangeCamera cycles; the scene's follow camera when unset.
  kr::Ref<CameraSmoothFollow> _camScript;
  // Shown for 3 s when the vehicle scrapes a side barrier.
  kr::Ref<kr::Object> sideColliderWarningObj;

  void OnStart() override;
  // Going to the background while the level is being driven opens the pause page (time scale 0);
  // the player resumes from it on coming back. A finished, failed, offered or already held run,
  // and the slow-motion finish, are left as they are.
  void OnApplicationPause(bool paused) override;

  // A crash: one point of health at most once every 3 s; empty health opens the resume offer.
  void CheckPlayerHealth();
  void WaitForNextCollision();
  // A side scrape: the warning for 3 s; health is not changed.
  void CheckPlayerHealthOnSide();
  void DisableSideWarningObj();
  // The resume offer (page 2).
  void CallReview();
  // The run fails (page 1); only from the resume offer.
  void LevelFailedCall();
  // The run is complete (page 0); raises "UnlockedLevels" when this was the highest unlocked level.
  void LevelCompleteCall();
  void PauseGame();
  void ResumeGame();
  // Reloads the current scene from checkpoint 0.
  void RetryGame();
  // Back to "MenuPage" through "Loading", from checkpoint 0.
  void Home();
  void ChangeCamera();
  // The blueprint help page holds the game (time scale 0) until it is closed.
  void ShowBluePrintHelp();
  void CloseBluePrintHelp();

  // Read by scripts and the interface; the registry lists non-const operations only.
  bool IsLevelComplete() { return isLevelComplete; }
  bool IsLevelFailed() { return isLevelFailed; }
  bool IsReviewShowing() { return isReviewShowing; }
  bool CanHit() { return canHit; }

 private:
  InGameUiRoot* Ui() const;
  // Resume, retry and home each tell the ad orchestration the same two page events (LC for the
  // stored level, then Requestad); skipped without the ad manager.
  void ReportLeavingPause();

  bool isLevelComplete = false;
  bool isLevelFailed = false;
  bool isReviewShowing = false;
  bool canHit = true;
  kr::Ref<kr::Object> obj_levelPoints;  // "LevelCameraPoints", kept for the follow camera
  kr::Ref<InGameUiRoot> ui_;
};

}  // namespace kickramp
