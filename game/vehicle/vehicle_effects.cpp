/*
 * Derives particle effects and camera shake from the vehicle's motion. Each physics step projects
 * the body's velocity onto the vehicle's axes, switches the tyre smoke and times the flight that a
 * touchdown then ends; collisions separately choose between sparks and debris.
 */
#include "game/vehicle/vehicle_effects.h"

#include <cmath>

#include "engine/core/engine.h"
#include "engine/core/registry.h"
#include "engine/physics/collision.h"
#include "engine/physics/rigid_body.h"
#include "engine/render/particle_system.h"
#include "engine/vehicle/vehicle_physics_controller.h"
#include "game/camera/camera_effects.h"

namespace kickramp {

namespace {
// Separate from the 0.1 s constant of the same name in vehicle_controller.cpp, which ends the air
// time.
constexpr float kLandingAirTime = 0.3f;  // seconds airborne before a touchdown counts as a landing
constexpr float kBrakeSmokeSpeed = 14;   // m/s forward above which a hard brake smokes the tyres
}  // namespace

KR_REGISTER_COMPONENT(VehicleEffects) {
  KR_FIELD(tyreSmoke);
  KR_REQUIRED_FIELDS(landingDust, sparks, debris);
  KR_FIELDS(slideSpeed, hardLanding, crashSpeed);
}

// Fewer than two wheels down rules out smoke, so it stops in flight. The handbrake counts in both
// directions of travel, the foot brake only when moving forward.
bool VehicleEffects::Slides(const Reading& r) const {
  if (r.groundedWheels < 2) return false;
  if (std::fabs(r.sideways) >= slideSpeed) return true;
  if (r.handbrake && std::fabs(r.forward) > 3) return true;
  return r.brake > 0.8f && r.forward > kBrakeSmokeSpeed;
}

void VehicleEffects::OnStart() { car_ = GetObject().GetComponent<kr::VehiclePhysicsController>(); }

void VehicleEffects::OnPhysicsStep() {
  kr::VehiclePhysicsController* car = car_.Get();
  kr::RigidBody* body = car ? car->Body() : nullptr;
  if (!body) return;
  const kr::Object& o = GetObject();
  const kr::Vec3 v = body->Velocity();
  Reading r;
  r.groundedWheels = car->GroundedWheels();
  r.sideways = kr::Dot(v, o.Right());
  r.forward = kr::Dot(v, o.Forward());
  r.brake = car->brake;
  r.handbrake = car->handbrake;

  const bool slide = Slides(r);
  // Acts only when the answer changes, so looping smoke is not restarted at every step.
  if (slide != smoking_) {
    for (auto& s : tyreSmoke)
      if (kr::ParticleSystem* p = s.Get()) slide ? p->Play() : p->Stop();
    smoking_ = slide;
  }

  const float dt = float(GetEngine().GetTime().fixedDeltaTime);
  if (r.groundedWheels == 0) {
    airborne_ += dt;
    // Overwritten at each airborne step and left alone on the ground, so the touchdown below sees
    // the speed from just before the wheels took the impact.
    fallSpeed_ = -v.y;
    return;
  }
  if (airborne_ >= kLandingAirTime && r.groundedWheels >= 2) {
    if (kr::ParticleSystem* p = landingDust.Get()) Burst(p, o.Position());
    // The shake grows with the falling speed and is capped at 1: 7 m/s gives 0.35, and 20 m/s or
    // more gives 1.
    if (fallSpeed_ >= hardLanding)
      if (CameraEffects* cam = CameraEffects::_instance.Get()) cam->Shake(std::min(fallSpeed_ / 20.0f, 1.0f));
  }
  airborne_ = 0;
}

void VehicleEffects::OnCollision(const kr::Collision& c) {
  if (c.contacts.empty()) return;
  const kr::ContactPoint& at = c.contacts[0];
  // How hard the vehicle drives into the surface, not along it: scraping a rail is mostly along.
  const float into = -kr::Dot(c.relativeVelocity, at.normal);
  // Adding back the part along the normal leaves the sliding part. With normal (1, 0, 0) and
  // relative velocity (-10, 0, 3), into is 10 and along is 3, which means debris and sparks at the
  // default crashSpeed of 9.
  const float along = (c.relativeVelocity + at.normal * into).Length();
  if (at.normal.y > 0.7f) return;  // the road or a landing deck under the wheels
  if (into >= crashSpeed) {
    if (kr::ParticleSystem* p = debris.Get()) Burst(p, at.point);
    if (kr::ParticleSystem* p = sparks.Get()) Burst(p, at.point);
  } else if (along > 4 || into > 2) {
    if (kr::ParticleSystem* p = sparks.Get()) Burst(p, at.point);
  }
}

void VehicleEffects::Burst(kr::ParticleSystem* p, kr::Vec3 worldPoint) {
  p->GetObject().SetPosition(worldPoint);
  // Stopping first lets a burst that is still playing start again at the new point.
  p->Stop();
  p->Play();
}

}  // namespace kickramp
