/*
 * Counts trigger and collision events and keeps the latest collider's name in one field shared by
 * the three handlers. Trigger events are logged each time, collisions only on request.
 */
#include "engine/physics/trigger_log.h"

#include "engine/core/engine.h"
#include "engine/core/registry.h"
#include "engine/physics/collider.h"
#include "engine/physics/collision.h"

namespace kr {

void TriggerLog::OnTriggerEnter(Collider& other) {
  ++enterCount;
  lastOther = other.Name();
  Log().Info("trigger enter: " + GetObject().Path() + " <- " + other.Name());
}

void TriggerLog::OnTriggerExit(Collider& other) {
  ++exitCount;
  lastOther = other.Name();
  Log().Info("trigger exit: " + GetObject().Path() + " <- " + other.Name());
}

void TriggerLog::OnCollision(const Collision& c) {
  ++collisionCount;
  // A collision without a collider is still counted, but lastOther keeps the previous name and
  // nothing is logged.
  if (!c.collider) return;
  lastOther = c.collider->Name();
  if (logCollisions) Log().Info("collision: " + GetObject().Path() + " <- " + c.collider->Name());
}

KR_REGISTER_COMPONENT(TriggerLog) {
  KR_FIELD(enterCount);
  KR_FIELD(exitCount);
  KR_FIELD(collisionCount);
  KR_FIELD(logCollisions);
  KR_FIELD(lastOther);
}

}  // namespace kr
