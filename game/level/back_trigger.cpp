/*
 * Logs the name of a collider whose object is tagged "BackTrigger" when it enters the volume, and
 * changes no state.
 */
#include "game/level/back_trigger.h"

#include "engine/core/log.h"
#include "engine/core/object.h"
#include "engine/core/registry.h"
#include "engine/physics/collider.h"

namespace kickramp {

void BackTrigger::OnTriggerEnter(kr::Collider& other) {
  if (other.GetObject().Tag() != "BackTrigger") return;
  Log().Info(other.Name() + " object");
}

KR_REGISTER_COMPONENT(BackTrigger) {}

}  // namespace kickramp
