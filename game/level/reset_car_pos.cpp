#include "game/level/reset_car_pos.h"

#include "engine/core/log.h"
#include "engine/core/object.h"
#include "engine/core/registry.h"
#include "engine/physics/collider.h"

namespace kickramp {

void ResetCarPos::OnTriggerEnter(kr::Collider& other) {
  if (other.GetObject().Tag() != "Player") return;
  Log().Info("save point " + GetObject().Name());
  // The in-game vehicle holder (InGameCarHandler, game/vehicle) takes this object as its Savepoint
  // here once it exists.
}

KR_REGISTER_COMPONENT(ResetCarPos) {}

}  // namespace kickramp
