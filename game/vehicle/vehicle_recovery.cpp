/*
 * Puts the selected vehicle back on the course after a short freeze. The R key and outside callers
 * both go through Recover, which checks that a recovery may start and launches the PutBack
 * routine. `recovering_` spans the whole routine and keeps a second one from starting.
 */
#include "game/vehicle/vehicle_recovery.h"

#include "engine/core/engine.h"
#include "engine/core/registry.h"
#include "engine/input/input_service.h"
#include "engine/physics/rigid_body.h"
#include "game/session/level_manager.h"
#include "game/state/static_variables.h"
#include "game/vehicle/in_game_car_handler.h"

namespace kickramp {

KR_REGISTER_COMPONENT(VehicleRecovery) {
  KR_FIELD(pause);
  KR_OPS(Recover, Recovering);
}

void VehicleRecovery::OnFrame() {
  if (const auto* input = GetEngine().GetService<kr::InputService>(); input && input->GetKeyDown(kr::Key::R)) Recover();
}

void VehicleRecovery::Recover() {
  // Held game time (a pause page, the blueprint help) holds the vehicle too.
  if (recovering_ || StaticVariables::mGameState != eGameState::GamePlay || GetEngine().TimeScale() == 0) return;
  InGameCarHandler* holder = InGameCarHandler::instance.Get();
  if (!holder || !holder->Selected()) return;
  // Set before the routine starts, so a further call during the pause stops at the check above.
  recovering_ = true;
  StartRoutine(PutBack());
}

kr::Routine VehicleRecovery::PutBack() {
  InGameCarHandler* holder = InGameCarHandler::instance.Get();
  kr::Object* car = holder ? holder->Selected() : nullptr;
  kr::RigidBody* body = car ? car->GetComponent<kr::RigidBody>() : nullptr;
  if (body) {
    body->SetVelocity({});
    body->SetAngularVelocity({});
    // A kinematic body ignores gravity and contact forces, so the vehicle stays put during the
    // wait.
    body->SetKinematic(true);
  }
  Log().Info("vehicle recovery: back on the course in " + std::to_string(pause) + " s");
  co_await kr::WaitSeconds(pause);
  // Looked up afresh, because the holder or its selected vehicle may have changed or gone during
  // the wait.
  holder = InGameCarHandler::instance.Get();
  car = holder ? holder->Selected() : nullptr;
  if (holder && car) {
    if (holder->Savepoint) {
      holder->ResetCar();
    } else if (LevelManager* lm = LevelManager::_instance.Get()) {
      if (kr::Object* start = lm->CurrentCheckPointObject()) car->SetPositionAndRotation(start->Position(), start->Rotation());
    }
    if (auto* b = car->GetComponent<kr::RigidBody>()) {
      // A run that ended during the pause keeps its vehicle frozen where the ending left it.
      if (StaticVariables::mGameState == eGameState::GamePlay) b->SetKinematic(false);
      // Zeroed after the release, so a vehicle that drives on starts from rest.
      b->SetVelocity({});
      b->SetAngularVelocity({});
    }
  }
  // Outside the branches above, so a vanished vehicle does not block later recoveries.
  recovering_ = false;
}

}  // namespace kickramp
