/*
 * Works in two separate passes. OnFrame only places the visible wheels on the ground;
 * OnPhysicsStep probes the ground, turns the thrust input into a velocity change, damps sideways
 * sliding, writes the velocity to the body, then steers and spins the wheels. The passes meet in
 * the visible wheels, whose positions are where the ground probes start. currentMPH is refreshed
 * after the thrust has been applied, so ApplyThrust decides on the speed of the previous step.
 * OnStart has to resolve the body first, since a step without one returns at once.
 */
#include "game/vehicle/arcade_go_drive.h"

#include <algorithm>

#include "engine/core/engine.h"
#include "engine/core/object.h"
#include "engine/core/registry.h"
#include "engine/physics/physics_world.h"
#include "engine/physics/raycast.h"
#include "engine/physics/rigid_body.h"
#include "engine/physics/wheel_collider.h"
#include "game/camera/camera_math.h"

namespace kickramp {

namespace {
constexpr float kAirMomentumSeconds = 0.25f;
constexpr float kAirPull = 20.0f;           // m/s² of extra downward pull in the air
constexpr float kPivotTurnRate = 3.0f;      // share per second the steering pivots close on the angle
constexpr float kBodyTurnRate = 2.0f;       // body yaw in degrees per second per degree of steering
constexpr float kMinTurnSpeedSq = 0.1f;     // (m/s)²: below it the car does not turn on the spot
constexpr float kDegreesPerRadian = 57.29578f;
constexpr kr::Vec3 kCentreOfMass{0, -0.25f, 0};

// The index order front left, front right, rear left, rear right is shared with the pointer array
// in OnStart, WheelAt and spin_; reorder them together.
const char* const kColliderPaths[4] = {"WheelColliders/FrontLeft", "WheelColliders/FrontRight",
                                       "WheelColliders/RearLeft", "WheelColliders/RearRight"};
const char* const kSpinPaths[4] = {"FrontLeftSteering/FrontLeftRotation", "FrontRightSteering/FrontRightRotation",
                                   "RearLeftSteering/RearLeftRotation", "RearRightSteering/RearRightRotation"};
}  // namespace

KR_REGISTER_COMPONENT(GOdrive) {
  KR_FIELDS(topSpeedMPH, accelTime, traction, maximumSteeringAngle);
  KR_REQUIRED_FIELDS(frontLeftWheelTransform, frontRightWheelTransform, rearLeftWheelTransform,
                     rearRightWheelTransform);
  t.Property<float>("Thrust", &GOdrive::Thrust, &GOdrive::Thrust);
  t.Property<float>("Steering", &GOdrive::Steering, &GOdrive::Steering);
  KR_FIELDS(accel, buildingMomentum, buildingReverseMomentum, currentMPH, isGrounded, myAirMomentum,
            myCalculatedThrust, myFrontWheelRadius, myRearWheelRadius, physicsBody, steer, steerAngle, thrust,
            thrust_CurrentVelocity, thrust_myAirMomentum, wheelColliderFrontLeft, wheelColliderFrontRight,
            wheelColliderRearLeft, wheelColliderRearRight, wheelRotationFront);
  KR_OPS(MPH, IsGrounded, IsOffRoad);
}

void GOdrive::Thrust(float value) { thrust = std::clamp(value, -1.0f, 1.0f); }
void GOdrive::Steering(float value) { steer = std::clamp(value, -1.0f, 1.0f); }

void GOdrive::Move(float h, float v) {
  thrust = v;
  steer = h;
}

// Missing parts do not stop the start: a wheel without a collider is skipped in OnFrame, and
// missing pivots are skipped without a warning. Each axle takes its radius from its left collider
// alone.
void GOdrive::OnStart() {
  kr::Object& self = GetObject();
  physicsBody = GetComponent<kr::RigidBody>();
  if (kr::RigidBody* body = physicsBody.Get()) body->SetCenterOfMass(kCentreOfMass);
  else Log().Warning("GOdrive on " + self.Path() + " has no RigidBody; the car will not drive");
  kr::Ref<kr::WheelCollider>* colliders[4] = {&wheelColliderFrontLeft, &wheelColliderFrontRight,
                                              &wheelColliderRearLeft, &wheelColliderRearRight};
  for (int i = 0; i < 4; ++i) {
    kr::Object* o = self.Find(kColliderPaths[i]);
    *colliders[i] = o ? o->GetComponent<kr::WheelCollider>() : nullptr;
    if (!colliders[i]->Get()) Log().Warning("GOdrive on " + self.Path() + " misses the wheel collider " + kColliderPaths[i]);
    spin_[i] = self.Find(kSpinPaths[i]);
  }
  frontLeftSteering_ = self.Find("FrontLeftSteering");
  frontRightSteering_ = self.Find("FrontRightSteering");
  // A zero radius would divide the wheel spin by zero; such a collider keeps the default.
  if (kr::WheelCollider* fl = wheelColliderFrontLeft.Get(); fl && fl->radius > 0) myFrontWheelRadius = fl->radius;
  if (kr::WheelCollider* rl = wheelColliderRearLeft.Get(); rl && rl->radius > 0) myRearWheelRadius = rl->radius;
}

GOdrive::Wheel GOdrive::WheelAt(int index) const {
  switch (index) {
    case 0:
      return {frontLeftWheelTransform.Get(), wheelColliderFrontLeft.Get()};
    case 1:
      return {frontRightWheelTransform.Get(), wheelColliderFrontRight.Get()};
    case 2:
      return {rearLeftWheelTransform.Get(), wheelColliderRearLeft.Get()};
    default:
      return {rearRightWheelTransform.Get(), wheelColliderRearRight.Get()};
  }
}

// Where a wheel stands: its visible wheel, else its collider, else the car itself.
kr::Vec3 GOdrive::WheelPoint(const Wheel& w) const {
  if (w.visible) return w.visible->Position();
  if (w.collider) return w.collider->WorldPosition();
  return GetObject().Position();
}

// The ray runs from the collider down the holder's own axis for travel plus radius. With travel
// 0.2 and radius 0.35 it reaches 0.55, and ground hit at 0.4 puts the wheel centre 0.05 below the
// collider. Without a hit the wheel sits at the collider's own point. The car's body is ignored so
// that the ray cannot stop on the car itself.
void GOdrive::OnFrame() {
  auto* world = GetEngine().GetService<kr::PhysicsWorld>();
  if (!world) return;
  const kr::RaycastOptions opts{.ignore = physicsBody.Get()};
  for (int i = 0; i < 4; ++i) {
    const Wheel w = WheelAt(i);
    if (!w.visible || !w.collider) continue;
    const kr::Object& holder = w.collider->GetObject();
    const kr::Vec3 top = w.collider->WorldPosition();
    const kr::Vec3 up = holder.Up();
    kr::RaycastHit hit;
    if (world->Raycast(top, -up, w.collider->suspensionDistance + w.collider->radius, &hit, opts))
      w.visible->SetPosition(hit.point + up * w.collider->radius);
    else
      w.visible->SetPosition(top);
  }
}

void GOdrive::OnPhysicsStep() {
  kr::RigidBody* body = physicsBody.Get();
  if (!body) return;
  const float dt = static_cast<float>(GetEngine().GetTime().deltaTime);
  ProbeGround();

  kr::Vec3 velocity = body->Velocity();
  const kr::Vec3 forward = GetObject().Forward();
  if (isGrounded) {
    ApplyThrust(dt);
    velocity += forward * (accel * 2.0f) * myCalculatedThrust * dt;
    // Seeds the rate of the air smoothing, not its value: after take-off SmoothDamp starts from
    // what myAirMomentum last held and takes this as its initial change per second.
    thrust_myAirMomentum = myCalculatedThrust;
  } else {
    myAirMomentum = SmoothDamp(myAirMomentum, 0.0f, thrust_myAirMomentum, kAirMomentumSeconds, dt);
    // accel still holds its last grounded value here, because ApplyThrust runs only on the ground.
    velocity += forward * accel * myAirMomentum * dt;
    velocity += kr::Vec3{0, -kAirPull, 0} * dt;
  }

  const kr::Quat rot = GetObject().Rotation();
  const kr::Vec3 local = rot.Inverse() * velocity;
  // Measured in the car's own frame so that only the sideways part shrinks. At traction 0.7 the
  // rate is 3.8 per second, so a step of 0.02 s takes off 7.6 percent of the slide.
  velocity -= rot * kr::Vec3{kr::Lerp(1.0f, 5.0f, traction) * local.x, 0, 0} * dt;
  body->SetVelocity(velocity);

  const float forwardSpeed = (rot.Inverse() * velocity).z;
  currentMPH = forwardSpeed * kMphPerMetrePerSecond;
  // Steering reads the velocity back from the body, so it has to follow SetVelocity to work on
  // this step's result.
  ApplySteering(dt);
  SpinWheels(forwardSpeed, dt);
}

// Both axles must hit for the car to count as grounded. With radius 0.35 on a level car, each
// probe starts 0.175 below the axle's midpoint and is 0.525 long, so it ends 0.7 below it. The
// start is lowered along world Y while the ray follows the car's own down. Without a physics world
// the car counts as airborne.
void GOdrive::ProbeGround() {
  auto* world = GetEngine().GetService<kr::PhysicsWorld>();
  if (!world) {
    isGrounded = false;
    return;
  }
  const kr::Vec3 down = -GetObject().Up();
  const kr::RaycastOptions opts{.ignore = physicsBody.Get()};
  const kr::Vec3 front = (WheelPoint(WheelAt(0)) + WheelPoint(WheelAt(1))) * 0.5f - kr::Vec3{0, 0.5f, 0} * myFrontWheelRadius;
  const kr::Vec3 rear = (WheelPoint(WheelAt(2)) + WheelPoint(WheelAt(3))) * 0.5f - kr::Vec3{0, 0.5f, 0} * myRearWheelRadius;
  isGrounded = world->Raycast(front, down, myFrontWheelRadius * 1.5f, nullptr, opts) &&
               world->Raycast(rear, down, myRearWheelRadius * 1.5f, nullptr, opts);
}

void GOdrive::ApplyThrust(float dt) {
  const float top = topSpeedMPH;
  const float v = currentMPH;
  const float t = thrust;
  const float s = std::max(0.01f, accelTime);
  // For a top speed of 85 the push acts between -42.5 and 85 mph, both limits excluded.
  accel = (v > -0.5f * top && v < top) ? top : 0.0f;
  // Input between 0.1 and 0.15 leaves buildingMomentum as it was, so a slightly wavering input
  // does not switch the ramp on and off.
  if (t < 0.1f) buildingMomentum = false;
  if (t > 0.1f) buildingReverseMomentum = false;
  // With a top speed of 85, braking from above 38.25 mph starts a ramp toward -1 that lasts until
  // the car passes -38.25 mph or the input exceeds 0.1. Reverse input first given at a lower speed
  // does not set the flag and is followed directly.
  if (t < -0.15f && v > 0.45f * top) buildingReverseMomentum = true;
  if (v < -0.45f * top) buildingReverseMomentum = false;
  if (t > 0.15f && v < 0.9f * top) buildingMomentum = true;

  bool followInput = true;
  if (v > 0.9f * top) {
    buildingMomentum = false;
  } else if (buildingMomentum) {
    myCalculatedThrust = SmoothDamp(myCalculatedThrust, 1.0f, thrust_CurrentVelocity, s, dt);
    followInput = false;
  }
  if (!followInput) return;
  if (buildingReverseMomentum) {
    myCalculatedThrust = SmoothDamp(myCalculatedThrust, -1.0f, thrust_CurrentVelocity, s, dt);
  } else {
    myCalculatedThrust = t;
    // Clears the smoothing rate, so the next ramp starts from the raw input without leftover
    // change.
    thrust_CurrentVelocity = 0;
  }
}

// The pivots ease toward the input even in the air or at rest; the body turns only when grounded
// and faster than about 0.32 m/s.
void GOdrive::ApplySteering(float dt) {
  steerAngle = steer * maximumSteeringAngle;
  const kr::Quat wanted = kr::Quat::Euler({0, steerAngle, 0});
  for (kr::Object* pivot : {frontLeftSteering_.Get(), frontRightSteering_.Get()})
    if (pivot) pivot->SetLocalRotation(kr::Quat::Slerp(pivot->LocalRotation(), wanted, kr::Clamp01(dt * kPivotTurnRate)));

  kr::RigidBody* body = physicsBody.Get();
  if (!isGrounded || !body || body->Velocity().LengthSq() <= kMinTurnSpeedSq) return;
  const float forwardSpeed = (GetObject().Rotation().Inverse() * body->Velocity()).z;
  const float direction = forwardSpeed < 0 ? -1.0f : 1.0f;
  // Negated only after the pivots were set, so in reverse the body yaws the other way while the
  // wheels still show the input. A full 40 degrees turns the body 1.6 degrees in a step of 0.02 s.
  steerAngle *= direction;
  body->MoveRotation(GetObject().Rotation() * kr::Quat::Euler({0, steerAngle * dt * kBodyTurnRate, 0}));
}

void GOdrive::SpinWheels(float forwardSpeed, float dt) {
  wheelRotationFront = forwardSpeed / myFrontWheelRadius * dt * kDegreesPerRadian;
  for (auto& s : spin_)
    if (kr::Object* o = s.Get()) o->Rotate({wheelRotationFront, 0, 0});
}

}  // namespace kickramp
