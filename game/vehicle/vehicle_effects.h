// VehicleEffects: what a driven vehicle throws up. Tyre smoke from the rear wheels while they slide
// (handbrake turns, hard braking at speed, sideways drift), a dust cloud and a short camera shake
// on landing from a jump, sparks where it scrapes a rail or wall and debris where it crashes
// into one. Reads the vehicle physics controller and the body; only starts and stops the particle
// systems set here (children of the vehicle), so a vehicle without them simply shows nothing.
#pragma once

#include <vector>

#include "engine/core/component.h"
#include "engine/core/math.h"
#include "engine/core/ref.h"

namespace kr {
class ParticleSystem;
class VehiclePhysicsController;
}  // namespace kr

namespace kickramp {

class VehicleEffects : public kr::Component {
 public:
  std::vector<kr::Ref<kr::ParticleSystem>> tyreSmoke;  // looping, one per rear wheel
  kr::Ref<kr::ParticleSystem> landingDust;             // a burst under the body
  kr::Ref<kr::ParticleSystem> sparks;                  // a burst, moved to the contact point
  kr::Ref<kr::ParticleSystem> debris;                  // a burst, moved to the contact point
  float slideSpeed = 3.5f;      // m/s of sideways speed at the rear wheels that starts the smoke
  float hardLanding = 7.0f;     // m/s falling speed at touchdown that shakes the camera
  float crashSpeed = 9.0f;      // m/s towards a wall or rail: debris rather than sparks

  // The state the effects follow, worked out from one physics step's readings, pure so the rules
  // can be tested: wheels touching, sideways and forward speed (m/s), controls.
  struct Reading {
    int groundedWheels = 0;
    float sideways = 0;
    float forward = 0;
    float brake = 0;
    bool handbrake = false;
  };
  bool Slides(const Reading& r) const;

  void OnStart() override;
  void OnPhysicsStep() override;
  void OnCollision(const kr::Collision& c) override;

 private:
  void Burst(kr::ParticleSystem* p, kr::Vec3 worldPoint);

  kr::Ref<kr::VehiclePhysicsController> car_;
  bool smoking_ = false;
  float airborne_ = 0;   // seconds with no wheel down
  float fallSpeed_ = 0;  // m/s downward at the last airborne step
};

}  // namespace kickramp
