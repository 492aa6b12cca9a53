/*
 * Makes the trigger volume the player's vehicle last entered its save point, whatever that
 * volume's place on the course. Other colliders are ignored.
 */
#include "game/level/reset_car_pos.h"

#include "engine/core/log.h"
#include "engine/core/object.h"
#include "engine/core/registry.h"
#include "engine/physics/collider.h"
#include "game/vehicle/in_game_car_handler.h"

namespace kickramp {

void ResetCarPos::OnTriggerEnter(kr::Collider& other) {
  if (other.GetObject().Tag() != "Player") return;
  if (InGameCarHandler* holder = InGameCarHandler::instance.Get()) holder->Savepoint = &GetObject();
}

KR_REGISTER_COMPONENT(ResetCarPos) {}

}  // namespace kickramp
