// VehiclePhysicsController: drives a four-wheeled car on the RigidBody of its object: an engine
// between minRpm and maxRpm with a torque curve, an automatic gearbox, a top speed, brakes, speed-
// sensitive steering, air drag and downforce, over ray-cast wheels with springs (RaycastVehicle).
//
// Units and the meaning of the tuning values (the numbers designers and course zones write):
//  - topSpeed km/h, typically 200 to 500; minRpm and maxRpm, typically 2000 and 10000;
//  - engineTorque N m, the engine's peak (about 6000); the wheels get topGearRatio times it in top
//    gear and firstGearRatio times more in first;
//  - brakeTorque N m over the four wheels together (about 8000);
//  - the full engine and gearbox model is described in engine/vehicle/powertrain.h.
// Measured with the shipped defaults (1200 kg body, 0.35 m wheels, all-wheel drive, 6000 and 8000 N m):
// 100 km/h in about 1.6 s, 200 km/h in 3.5 s, 300 km/h in 6.5 s and 320 m; top gear pulls about
// 0.65 g, so 500 km/h takes a long straight (or a zone's doubled torque). The brakes hold about 2 g:
// 100 km/h stops in about 20 m, 150 km/h in about 45 m. Downforce adds about 0.7 g at 100 m/s.
// Course pieces: a speed-section car (300 km/h) clears a 40 m gap off a 14 degree ramp and lands
// on its wheels; a loop-entry retune (500 km/h, torque doubled) carries a car round a 20 m loop
// entered at 190 to 220 km/h. The wheels carry loop loads up to about 25 g (v^2/R about 250 m/s^2);
// a faster entry needs a larger loop, since the doubled torque keeps adding speed on the way round.
// Tuning values are fields read every physics step: writing them while the car drives takes effect
// at the next step (course zones retune the car on the move).
//
// Wheels: four WheelCollider components (frontLeftWheel ...; when all four are unset, the wheel
// colliders below the object are taken by position: left is -x, front is +z). Their positions are
// read when the controller activates. The front wheels steer. Visible wheel objects (optional) follow
// the suspension, steer and spin; they keep the rotation they had relative to the car at start.
//
// Input: throttle, brake, steer (-1..1) and handbrake. With readInput on (the default) they are
// replaced every step by the bound keyboard/gamepad source (DriveSettings) merged with the on-screen
// controls (VehicleControlButtons, sampled in the same step: no lag); with it off they are whatever
// code or scripts write. A brake held at a standstill for 0.3 s reverses. canControl off ignores the
// input and holds the car with the handbrake (the car waits while the driver gets in).
//
// On the ground the yaw rate is held near what the steering asks for (yawStability), and pitch and
// roll follow the road's curvature (surfaceFollow), so loops and ramp entries are ridden, not struck.
// In the air the car is steadied (airStabilization): its nose follows the flight path and it rolls
// level, so a car leaving a ramp lands on its wheels. The controller also turns continuous collision
// on for its body (fast cars would tunnel otherwise).
#pragma once

#include <memory>
#include <vector>

#include "engine/core/component.h"
#include "engine/core/math.h"
#include "engine/core/ref.h"
#include "engine/vehicle/drive_input.h"
#include "engine/vehicle/powertrain.h"

namespace kr {

class Object;
class RigidBody;
class WheelCollider;
class RaycastVehicle;
class VehicleControlButtons;

enum class WheelDrive { Rear = 0, Front = 1, All = 2 };

class VehiclePhysicsController : public Component {
 public:
  VehiclePhysicsController();
  ~VehiclePhysicsController() override;

  // --- tuning (read every step) ---
  float topSpeed = 200;       // km/h
  float minRpm = 2000;
  float maxRpm = 10000;
  float engineTorque = 6000;  // N m
  float brakeTorque = 8000;   // N m
  int gearCount = 5;
  float firstGearRatio = 2.6f;
  float topGearRatio = 0.5f;
  std::vector<float> torqueCurve{0.7f, 0.85f, 0.95f, 1.0f, 0.97f, 0.88f};
  float reverseSpeed = 40;         // km/h
  WheelDrive wheelDrive = WheelDrive::All;
  float maxSteerAngle = 35;        // degrees at a standstill
  float highSpeedSteerAngle = 6;   // degrees at steerFadeSpeed and above
  float steerFadeSpeed = 150;      // km/h
  float steerSpeed = 5;            // steering travel per second (full lock in 0.2 s)
  float airDrag = 0.25f;           // N per (m/s)^2, against the motion
  float downforce = 0.8f;          // N per (m/s)^2 of forward speed, along the car's down
  float handbrakeGrip = 0.5f;      // rear grip scale while the handbrake is on
  // While no wheel touches, the nose turns to follow the flight path and the car rolls level at this
  // rate (1/s), so jumps land on the wheels; 0 leaves the car to tumble freely.
  float airStabilization = 3;
  // On the ground the yaw rate about the road's normal is pulled towards what the steering asks for at
  // this rate (1/s): the car does not spin out after a landing or a knock, nor creep sideways round a
  // loop, unless it is steered to.
  float yawStability = 8;
  float wheelBase = 0;  // metres between the axles; 0 takes it from the wheel positions
  // While both axles touch, pitch and roll follow the road at this rate (1/s): the body turns as fast
  // as the road frame under it (the line between its front and rear contacts, and their normal) turns,
  // and its up settles onto the contact normals. This is what carries a car into a loop or up a ramp
  // at speed; 0 turns it off.
  float surfaceFollow = 12;
  bool canControl = true;

  // --- input ---
  float throttle = 0;  // 0..1
  float brake = 0;     // 0..1
  float steer = 0;     // -1..1
  bool handbrake = false;
  bool readInput = true;

  // --- wheels ---
  Ref<WheelCollider> frontLeftWheel, frontRightWheel, rearLeftWheel, rearRightWheel;
  Ref<Object> frontLeftWheelModel, frontRightWheelModel, rearLeftWheelModel, rearRightWheelModel;

  // --- read-outs, refreshed every step (writes are overwritten) ---
  float currentSpeed = 0;  // km/h along the car, negative backwards
  float currentRpm = 0;
  int currentGear = 1;     // -1 in reverse

  // The on-screen controls this car samples each step, merged with the bound source when readInput
  // is on. The controls register themselves when they start; the car pulls, so there is no lag.
  void SetTouchControls(VehicleControlButtons* controls);

  float Speed() const { return currentSpeed; }
  float Rpm() const { return currentRpm; }
  int Gear() const { return currentGear; }
  int GroundedWheels() const;
  RigidBody* Body() const;
  // Null until the controller is active on a body in a physics world.
  const RaycastVehicle* Rig() const { return rig_.get(); }
  // Re-reads the wheel colliders' positions and settings (after moving them at run time).
  void RebuildWheels();

  void OnActivate() override;
  void OnDeactivate() override;
  void OnPhysicsStep() override;

 private:
  struct WheelSlot {
    Ref<WheelCollider> collider;
    Ref<Object> model;
    Quat modelRest;      // model rotation relative to the car at start
    Vec3 connection;     // suspension top in the car's local frame
    bool front = false;
    bool left = false;
  };
  bool FindWheels();
  void ReadInput();
  // Throttle and brake (0..1, after the can-control switch) into drive (-1..1) and braking (0..1).
  void ResolvePedals(float thr, float brk, float speed, float dt, float& drive, float& braking);
  // Engine force (N per driven wheel), brakes, rear grip under the handbrake, front steering (radians).
  void SetWheelForces(float forcePerDriven, float braking, float steerAngle, bool hand, float radius);
  // Holds the yaw rate to what the steering asks of a car rolling on the road.
  void HoldYaw(RigidBody& body, float speed, float steerAngle, int grounded, float dt);
  // Turns the body with the road under both axles; false when they do not both touch.
  bool FollowSurface(RigidBody& body, float dt);
  void StabiliseInAir(RigidBody& body, const Vec3& velocity, float dt);
  void UpdateModels();

  std::unique_ptr<RaycastVehicle> rig_;
  std::vector<WheelSlot> wheels_;
  Powertrain powertrain_;
  PowertrainTuning tuning_;  // the fields above, gathered each step (the curve's storage is reused)
  Ref<VehicleControlButtons> touch_controls_;
  float steer_state_ = 0;   // smoothed steering, -1..1
  float steer_angle_ = 0;   // radians at the front wheels, positive to the right
  float stopped_time_ = 0;  // seconds at a standstill with the brake held
  bool reversing_ = false;
  Quat prev_frame_;          // road frame under the car (contact chord, normal) at the last step
  bool chord_valid_ = false;
  bool warned_ = false;
};

}  // namespace kr
