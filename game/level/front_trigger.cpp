/*
 * Reports the vehicle's front marker entering or leaving the bay to Parking and, on entry, to the
 * GameManager.
 */
#include "game/level/front_trigger.h"

#include "engine/core/log.h"
#include "engine/core/object.h"
#include "engine/core/registry.h"
#include "engine/physics/collider.h"
#include "game/level/game_manager.h"
#include "game/level/parking.h"

namespace kickramp {

void FrontTrigger::OnTriggerEnter(kr::Collider& other) {
  if (other.GetObject().Tag() != "FrontTrigger") return;
  if (Parking* p = GetObject().GetComponentInParent<Parking>(true)) p->isFront = true;
  Log().Info("+++ " + other.Name());
  // LevelCompleteCall does nothing once the level has failed or while the resume offer shows, but
  // the bay stays marked as front-in.
  if (GameManager* gm = GameManager::_instance.Get()) gm->LevelCompleteCall();
}

void FrontTrigger::OnTriggerExit(kr::Collider& other) {
  if (other.GetObject().Tag() != "FrontTrigger") return;
  if (Parking* p = GetObject().GetComponentInParent<Parking>(true)) p->isFront = false;
}

KR_REGISTER_COMPONENT(FrontTrigger) {}

}  // namespace kickramp
