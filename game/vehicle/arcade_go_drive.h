// GOdrive: a self-contained arcade car that works straight on its rigid body, without the vehicle
// physics controller. Two ground probes (under the front and the rear axle) decide whether the car
// is grounded; on the ground the thrust builds up and fades with smoothing and pushes the body
// along its forward direction, in the air a fading push and an extra downward pull act instead;
// sideways sliding is damped by `traction`; the steering input turns the body once it moves; the
// visible wheels follow the ground and spin with the speed.
//
// The object carries the RigidBody and, below it:
//   WheelColliders/FrontLeft, /FrontRight, /RearLeft, /RearRight   wheel geometry (radius, travel)
//   FrontLeftSteering, FrontRightSteering                          pivots turned by the steering
//   FrontLeftSteering/FrontLeftRotation, FrontRightSteering/FrontRightRotation,
//   RearLeftSteering/RearLeftRotation, RearRightSteering/RearRightRotation   spun by the speed
// The four *WheelTransform fields are the visible wheels placed on the ground each frame (in the
// templates, the steering pivots of the front and their rear counterparts).
//
// Units: speeds in miles per hour where the names say MPH (2.237 per metre per second), metres and
// seconds otherwise, angles in degrees. The body's velocity is changed directly inside the physics
// step, so the push does not depend on the mass.
#pragma once

#include "engine/core/component.h"
#include "engine/core/math.h"
#include "engine/core/ref.h"

namespace kr {
class Object;
class RigidBody;
class WheelCollider;
}  // namespace kr

namespace kickramp {

class GOdrive : public kr::Component {
  KR_REGISTRY_ACCESS;

 public:
  static constexpr float kMphPerMetrePerSecond = 2.237f;

  float topSpeedMPH = 85;
  float accelTime = 3;      // seconds of thrust smoothing (at least 0.01 is used)
  float traction = 0.7f;    // 0..1: sideways sliding is damped at lerp(1, 5, traction) per second
  float maximumSteeringAngle = 40;  // degrees at full input
  kr::Ref<kr::Object> frontLeftWheelTransform;
  kr::Ref<kr::Object> frontRightWheelTransform;
  kr::Ref<kr::Object> rearLeftWheelTransform;
  kr::Ref<kr::Object> rearRightWheelTransform;

  // Current inputs, -1 to 1; writing clamps.
  float Thrust() const { return thrust; }
  void Thrust(float value);
  float Steering() const { return steer; }
  void Steering(float value);
  float MPH() const { return currentMPH; }
  bool IsGrounded() const { return isGrounded; }
  bool IsOffRoad() const { return false; }
  // Sets both inputs as given, unclamped.
  void Move(float h, float v);

  // Smoothed thrust (-1 to 1); the thrust acceleration of the last grounded step, which the model
  // takes as the top speed's number (85 for 85 mph) and applies twice over as m/s² at full thrust;
  // the steering angle in degrees, negated while reversing.
  float CalculatedThrust() const { return myCalculatedThrust; }
  float Acceleration() const { return accel; }
  float SteerAngle() const { return steerAngle; }

  void OnStart() override;
  void OnFrame() override;
  void OnPhysicsStep() override;

 private:
  // A visible wheel with the collider that gives it its geometry.
  struct Wheel {
    kr::Object* visible;
    kr::WheelCollider* collider;
  };
  Wheel WheelAt(int index) const;
  kr::Vec3 WheelPoint(const Wheel& w) const;
  void ProbeGround();
  void ApplyThrust(float dt);
  void ApplySteering(float dt);
  void SpinWheels(float forwardSpeed, float dt);

  float thrust = 0;
  float steer = 0;
  float currentMPH = 0;
  bool isGrounded = true;
  kr::Ref<kr::RigidBody> physicsBody;
  kr::Ref<kr::WheelCollider> wheelColliderFrontLeft;
  kr::Ref<kr::WheelCollider> wheelColliderFrontRight;
  kr::Ref<kr::WheelCollider> wheelColliderRearLeft;
  kr::Ref<kr::WheelCollider> wheelColliderRearRight;
  float myFrontWheelRadius = 0.35f;  // metres; the colliders' values once started
  float myRearWheelRadius = 0.35f;
  float myCalculatedThrust = 0;
  float thrust_CurrentVelocity = 0;  // per second, kept by the thrust smoothing
  float myAirMomentum = 0;
  float thrust_myAirMomentum = 0;
  bool buildingMomentum = false;
  bool buildingReverseMomentum = false;
  float accel = 0;
  float steerAngle = 0;
  float wheelRotationFront = 0;  // degrees of this step
  kr::Ref<kr::Object> frontLeftSteering_, frontRightSteering_;
  kr::Ref<kr::Object> spin_[4];  // FL, FR, RL, RR
};

}  // namespace kickramp
