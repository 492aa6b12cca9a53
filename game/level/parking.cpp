/*
 * Times how long both vehicle markers stay in the bay and ends the level when the hold is long
 * enough. The bar's own active flag doubles as the record that a hold is under way.
 */
#include "game/level/parking.h"

#include "engine/core/engine.h"
#include "engine/core/registry.h"
#include "game/level/game_manager.h"
#include "game/level/in_game_ui_root.h"

namespace kickramp {

namespace {
constexpr float kTimerStepPerFrame = 0.02f;
}

void Parking::OnStart() { ui_ = InGameUiRoot::FindIn(GetEngine()); }

void Parking::OnFrame() {
  InGameUiRoot* ui = ui_.Get();
  kr::Object* bar = ui ? ui->ParkingBarParent() : nullptr;
  bool barShown = bar && bar->ActiveSelf();
  if (isFront && isBack) {
    timer += kTimerStepPerFrame;
    // With parkingTime 2 the bar fills over about 100 frames.
    if (timer <= parkingTime) {
      if (bar) bar->SetActive(true);
      if (ui) ui->SetParkingFill(timer / parkingTime);
    } else if (barShown) {
      // Hiding the bar also keeps the next frames from completing the level again.
      bar->SetActive(false);
      if (GameManager* gm = GameManager::_instance.Get()) gm->LevelCompleteCall();
      else onCourseEnded.Invoke(&Log(), kr::Value(true));
    }
  } else if (barShown) {
    bar->SetActive(false);
    // Leaving early loses the progress; the next hold counts from 0.
    timer = 0;
  }
}

KR_REGISTER_COMPONENT(Parking) {
  KR_FIELDS(isParking, parkingTime, isFront, isBack, timer);
  KR_FIELD(onCourseEnded).Passes(kr::ArgKind::Bool);
  KR_OP(Timer);
}

}  // namespace kickramp
