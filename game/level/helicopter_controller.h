// HelicopterController: a helicopter that starts flying back and forth between where it stands and
// `obj_MovePoint` (7 s each way, eased in and out) once the player's vehicle passes its trigger zone
// ("HeliTrigger", a child named so, which the vehicle reports through ZoneReaction: StartMovement).
// A flight, once started, lasts as long as the scene unless CollisionDisableTween stops it.
#pragma once

#include "engine/core/component.h"
#include "engine/core/ref.h"
#include "game/vehicle/zone_reaction.h"

namespace kr {
class Object;
}

namespace kickramp {

class HelicopterController : public kr::Component, public ZoneReaction {
  KR_REGISTRY_ACCESS;

 public:
  bool isMoveable = false;
  kr::Ref<kr::Object> obj_trigger;    // the zone; shown only for a helicopter that may fly
  kr::Ref<kr::Object> obj_MovePoint;  // the far end of the flight

  void StartMovement();
  void CollisionDisableTween();
  bool IsMoving() const { return isMoving; }

  void OnStart() override;
  void OnVehicleEnteredZone() override { StartMovement(); }

 private:
  bool isMoving = false;
};

}  // namespace kickramp
