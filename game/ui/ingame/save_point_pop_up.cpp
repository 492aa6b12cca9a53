#include "game/ui/ingame/save_point_pop_up.h"

#include "engine/core/engine.h"
#include "engine/core/registry.h"
#include "engine/physics/rigid_body.h"
#include "engine/ui/image.h"
#include "game/ads/ad_manager.h"
#include "game/flow/loading.h"
#include "game/level/game_manager.h"
#include "game/session/level_manager.h"

namespace kickramp {

KR_REGISTER_COMPONENT(SavePointPopUp) {
  KR_FIELDS(totalTime, saveTime);
  KR_FIELD(circle).Required();
  KR_FIELD(popUpIsShowing);
  KR_OPS(ContinueGame, WatchVideoToContinue, OnVideoResult, PopUpIsShowing);
}

void SavePointPopUp::OnStart() {
  GameManager* gm = GameManager::_instance.Get();
  kr::Object* car = gm ? gm->player.Get() : GetEngine().FindWithTag("Player");
  if (!car) return;
  if (auto* body = car->GetComponent<kr::RigidBody>()) body->SetKinematic(true);
  Log().Info("resume offer: " + car->Name() + " held");
}

void SavePointPopUp::OnFrame() {
  if (!popUpIsShowing) return;
  saveTime -= kStepPerFrame;
  if (kr::Image* c = circle.Get()) c->SetFillAmount(totalTime > 0 ? saveTime / totalTime : 0.0f);
  if (saveTime > 0) return;
  popUpIsShowing = false;
  GetObject().SetActive(false);
  if (GameManager* gm = GameManager::_instance.Get()) gm->LevelFailedCall();
}

void SavePointPopUp::ContinueGame() { WatchVideoToContinue(); }

void SavePointPopUp::WatchVideoToContinue() {
  AdManager* ads = AdManager::instance.Get();
  if (!ads) {
    Log().Info("resume offer: no ad manager in this run, no video");
    return;
  }
  // A skipped or failed video answers false and the countdown goes on; a video that ends after the
  // level has been left finds this page gone and is dropped.
  ads->ShowRewardVideoWithCallback([this](bool rewarded) { OnVideoResult(rewarded); }, this);
}

void SavePointPopUp::OnVideoResult(bool success) {
  if (!success) return;
  kr::Engine& e = GetEngine();
  e.SetTimeScale(1);
  GetObject().SetActive(false);
  // The level being played comes back with the checkpoint reached; a plain "InGame" would swap a
  // numbered level for the generic scene.
  LevelManager::resumeScene = e.CurrentSceneName();
  Loading::Load(e, e.CurrentSceneName());
}

}  // namespace kickramp
