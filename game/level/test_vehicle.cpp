/*
 * Copies the current checkpoint's local pose onto this component's object shortly after start, and
 * leaves the object where it is when there is no level manager or no checkpoint to copy.
 */
#include "game/level/test_vehicle.h"

#include "engine/core/log.h"
#include "engine/core/object.h"
#include "engine/core/registry.h"
#include "engine/physics/rigid_body.h"
#include "game/level/level_manager.h"

namespace kickramp {

namespace {
// The level's components have all started by then (the player vehicle waits the same).
constexpr double kPlaceDelaySeconds = 0.01;
}  // namespace

void TestVehicle::OnStart() { Invoke(&TestVehicle::PlaceAtCheckPoint, kPlaceDelaySeconds); }

void TestVehicle::PlaceAtCheckPoint() {
  LevelManager* lm = LevelManager::_instance.Get();
  kr::Object* cp = lm ? lm->CurrentCheckPointObject() : nullptr;
  if (!cp) return;
  kr::Object& car = GetObject();
  car.SetLocalPosition(cp->LocalPosition());
  car.SetLocalEulerAngles(cp->LocalEulerAngles());
  // Clearing both velocities keeps motion built up before the move from carrying on at the new
  // pose; an object without a RigidBody is only moved.
  if (auto* body = car.GetComponent<kr::RigidBody>()) {
    body->SetVelocity({});
    body->SetAngularVelocity({});
  }
}

KR_REGISTER_COMPONENT(TestVehicle) { t.Op("PlaceAtCheckPoint", &TestVehicle::PlaceAtCheckPoint); }

}  // namespace kickramp
