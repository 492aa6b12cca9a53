/*
 * Hands a vehicle over from its route to physics when an object tagged "Player" hits it. OnStart
 * finds the body and the mover and makes the body kinematic; OnCollision undoes that and passes on
 * the velocity.
 */
#include "game/level/ai_collision_handler.h"

#include "engine/core/engine.h"
#include "engine/core/registry.h"
#include "engine/physics/collision.h"
#include "engine/physics/rigid_body.h"
#include "engine/vehicle/waypoint_mover.h"

namespace kickramp {

namespace {
constexpr float kThrowFactor = 1.5f;  // the wreck leaves at this multiple of the player's velocity
}

KR_REGISTER_COMPONENT(AiCollisionHandler) {
  KR_FIELDS(obj_Fire, rgb_vehicle, script_mover);
}

void AiCollisionHandler::OnStart() {
  rgb_vehicle = GetComponent<kr::RigidBody>();
  script_mover = GetComponent<kr::WaypointMover>();
  if (kr::RigidBody* body = rgb_vehicle.Get()) body->SetKinematic(true);
  else Log().Warning("AiCollisionHandler on " + GetObject().Path() + ": no rigid body; a hit cannot throw it");
}

void AiCollisionHandler::OnCollision(const kr::Collision& collision) {
  if (!collision.other || collision.other->Tag() != "Player") return;
  kr::RigidBody* body = rgb_vehicle.Get();
  if (!body) return;
  // The body must leave kinematic mode before it is given a velocity, since until then the mover
  // alone moves it.
  body->SetKinematic(false);
  body->SetUseGravity(true);
  wrecked_ = true;
  if (kr::WaypointMover* mover = script_mover.Get()) mover->Stop();
  // A player object without a rigid body counts as standing still, so the wreck just drops; a
  // speed of 20 throws it at 30.
  const kr::Vec3 playerVelocity = collision.rigidBody ? collision.rigidBody->Velocity() : kr::Vec3{};
  body->SetVelocity(playerVelocity * kThrowFactor);
  if (!obj_Fire.Empty())
    GetEngine().Instantiate(obj_Fire.path, collision.contacts.front().point, kr::Quat::Identity(), &GetObject());
}

}  // namespace kickramp
