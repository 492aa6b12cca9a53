/*
 * Turns the stored vehicle choice into an active object and remembers it in selected_, which
 * ResetCar then moves. ResetCar therefore does nothing until GetCharSelected has found a car and a
 * save point is set.
 */
#include "game/vehicle/in_game_car_handler.h"

#include "engine/script/script_statics.h"

#include <string>

#include "engine/core/engine.h"
#include "engine/core/registry.h"
#include "engine/physics/rigid_body.h"
#include "game/state/player_prefs.h"
#include "game/state/pref_keys.h"

namespace kickramp {

KR_REGISTER_COMPONENT(InGameCarHandler) {
  KR_FIELDS(mg_inGameCarArray, Savepoint);
  KR_OP(ResetCar);
}

kr::Object* InGameCarHandler::GetCharSelected() {
  const int stored = keys::SelectedVehicle.Get(PlayerPrefs(GetEngine()));
  Log().Info("you have selected vehicle " + std::to_string(stored));
  if (mg_inGameCarArray.empty()) {
    Log().Error("InGameCarHandler on " + GetObject().Path() + ": no vehicles in mg_inGameCarArray");
    return nullptr;
  }
  std::size_t index = static_cast<std::size_t>(stored);
  // The sign is tested first because a negative value wraps to a huge index in the cast. An empty
  // slot within the list also falls back to vehicle 0.
  if (stored < 0 || index >= mg_inGameCarArray.size() || !mg_inGameCarArray[index]) {
    Log().Warning("InGameCarHandler: no vehicle " + std::to_string(stored) + " in this scene (" +
                  std::to_string(mg_inGameCarArray.size()) + " vehicles); showing vehicle 0");
    index = 0;
  }
  kr::Object* car = mg_inGameCarArray[index].Get();
  // Slot 0 can be empty too; selected_ then keeps its earlier car.
  if (!car) return nullptr;
  car->SetActive(true);
  selected_ = car;
  return car;
}

void InGameCarHandler::ResetCar() {
  kr::Object* point = Savepoint.Get();
  kr::Object* car = selected_.Get();
  if (!point || !car) return;
  car->SetPositionAndRotation(point->Position(), point->Rotation());
  // A teleport keeps the velocity; a car put back at a save point starts from rest.
  if (auto* body = car->GetComponent<kr::RigidBody>()) {
    body->SetVelocity({});
    body->SetAngularVelocity({});
  }
}

}  // namespace kickramp
