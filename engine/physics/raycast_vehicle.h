// RaycastVehicle: ray-cast wheels on a chassis RigidBody (Bullet's raycast vehicle behind it). Each
// wheel casts its suspension ray every sub-step, pushes the chassis with its spring and damper, and
// grips the ground up to `grip` times its load. Drive models (engine/vehicle) own one and set the
// forces; this class knows nothing of engines or input.
//
// Extra over the plain raycast model: a progressive bump stop takes over when a wheel is pressed past
// full compression (loops, hard landings), so the chassis rides on its wheels instead of grinding.
//
// The rig follows its chassis in and out of the world: while the chassis is inactive or kinematic it
// does nothing and reports no contact; when the chassis returns, the rig is rebuilt from its setup.
// The chassis must outlive nothing: the rig watches it and stops when it is gone.
#pragma once

#include <memory>

#include "engine/core/math.h"

namespace kr {

class PhysicsWorld;
class RigidBody;
class Collider;

namespace physics_internal {
struct RigRec;
}

class RaycastVehicle {
 public:
  struct WheelSetup {
    Vec3 connection;                  // suspension top in the chassis object's local frame, metres
    float radius = 0.35f;             // metres
    float suspensionDistance = 0.3f;  // rest length of the suspension, metres
    float spring = 35000;             // N/m
    float damper = 4500;              // N·s/m
    float grip = 2.0f;                // traction limit as a multiple of the wheel load
    float rollInfluence = 0.1f;       // 0: side forces act at the centre of mass (no body roll), 1: at the ground
    bool front = false;
  };
  struct WheelState {
    bool grounded = false;
    Vec3 contactPoint;
    Vec3 contactNormal;
    Collider* ground = nullptr;    // valid until the next physics step
    float suspensionLength = 0;    // metres from the suspension top to the wheel centre
    float load = 0;                // newtons the suspension carries
    float rotation = 0;            // radians rolled (forward roll positive)
    float spinRate = 0;            // radians per second
    float skid = 1;                // 1: full grip, towards 0: sliding
  };

  RaycastVehicle(PhysicsWorld& world, RigidBody& chassis);
  ~RaycastVehicle();
  RaycastVehicle(const RaycastVehicle&) = delete;
  RaycastVehicle& operator=(const RaycastVehicle&) = delete;

  int AddWheel(const WheelSetup& setup);  // returns the wheel index
  int WheelCount() const;
  const WheelSetup& Setup(int wheel) const;
  void SetSetup(int wheel, const WheelSetup& setup);  // retunes a wheel in place
  // Held until changed; act over every sub-step.
  void SetEngineForce(int wheel, float newtons);  // along the wheel's heading; negative reverses
  void SetBrakeForce(int wheel, float newtons);   // resists rolling, never reverses
  void SetSteering(int wheel, float radians);     // positive steers right
  void SetGripScale(int wheel, float scale);      // multiplies `grip` (handbrake slides)
  const WheelState& Wheel(int wheel) const;
  // True while the chassis is dynamic and in the world, so forces act.
  bool Active() const;

 private:
  std::unique_ptr<physics_internal::RigRec> rec_;
};

}  // namespace kr
