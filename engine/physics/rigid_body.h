// RigidBody: makes its object (and the colliders on it and below it) a simulated body.
//
// Units: kilograms, metres, seconds; angular velocity in radians per second about world axes.
//
// Dynamic bodies are moved by the simulation and write their pose to the object after every step.
// Setting a dynamic body's object position or rotation from code teleports the body (velocity kept).
// Kinematic bodies are not simulated: they follow their object's transform (tweens, the waypoint
// mover, MovePosition) and push dynamic bodies out of the way with the velocity of that motion.
//
// Switching kinematic on keeps the pose and holds the body still. Switching it off keeps the pose and
// starts the body from rest, unless a velocity was set while it was kinematic or is set right after
// (then it starts with that velocity).
//
// The centre of mass is `centerOfMass` in the object's local frame (not computed from the colliders).
// Forces (ForceMode::Force, Acceleration) act over the next physics step; impulses and velocity
// changes act at once, also on a body added this very frame. A body without colliders falls under
// gravity and touches nothing.
//
// The Bullet body exists while the component is active in a world; reads before that return the
// values set so far (velocity zero unless set).
#pragma once

#include "engine/core/component.h"
#include "engine/core/math.h"

namespace kr {

class PhysicsWorld;

namespace physics_internal {
struct BodyRec;
}

enum class ForceMode {
  Force,           // newtons, over the next step
  Acceleration,    // m/s², over the next step, whatever the mass
  Impulse,         // newton-seconds, at once
  VelocityChange,  // m/s, at once, whatever the mass
};

class RigidBody : public Component {
 public:
  RigidBody();
  ~RigidBody() override;

  // --- designer settings (scene fields of the same names) ---
  float Mass() const { return mass_; }
  void SetMass(float kg);  // > 0; other values are refused with a logged error
  float Drag() const { return drag_; }
  void SetDrag(float perSecond);  // linear damping, 0..
  float AngularDrag() const { return angular_drag_; }
  void SetAngularDrag(float perSecond);
  bool UseGravity() const { return use_gravity_; }
  void SetUseGravity(bool on);
  bool IsKinematic() const { return kinematic_; }
  void SetKinematic(bool on);
  Vec3 CenterOfMass() const { return center_of_mass_; }
  void SetCenterOfMass(Vec3 local);
  // Continuous collision detection against fast tunnelling (cars, thrown wrecks).
  bool Continuous() const { return continuous_; }
  void SetContinuous(bool on);
  // Freezing blocks motion along (position) or about (rotation) world axes.
  bool FreezePosition(int axis) const { return (freeze_ >> axis) & 1u; }
  bool FreezeRotation(int axis) const { return (freeze_ >> (3 + axis)) & 1u; }
  void SetFreezePosition(int axis, bool on);
  void SetFreezeRotation(int axis, bool on);

  // --- state ---
  Vec3 Velocity() const;
  void SetVelocity(Vec3 v);
  Vec3 AngularVelocity() const;
  void SetAngularVelocity(Vec3 w);
  // Velocity of the body at a world point, including rotation.
  Vec3 PointVelocity(Vec3 worldPoint) const;
  Vec3 WorldCenterOfMass() const;
  Vec3 Position() const;  // the object's world position
  Quat Rotation() const;

  void AddForce(Vec3 force, ForceMode mode = ForceMode::Force);
  void AddForceAtPosition(Vec3 force, Vec3 worldPoint, ForceMode mode = ForceMode::Force);
  void AddTorque(Vec3 torque, ForceMode mode = ForceMode::Force);
  // Kinematic: the object moves there and the body follows at the next step. Dynamic: a teleport.
  void MovePosition(Vec3 worldPosition);
  void MoveRotation(Quat worldRotation);

  bool IsSleeping() const;
  void WakeUp();
  void Sleep();
  // Makes the body kinematic where it is, with no velocity (a finished run freezes the car).
  void Freeze();

  bool InWorld() const { return rec_ != nullptr; }

  void OnActivate() override;
  void OnDeactivate() override;

  // Scene-field adaptors (the registry wants one getter and setter per field).
  bool FreezePositionX() const { return FreezePosition(0); }
  bool FreezePositionY() const { return FreezePosition(1); }
  bool FreezePositionZ() const { return FreezePosition(2); }
  bool FreezeRotationX() const { return FreezeRotation(0); }
  bool FreezeRotationY() const { return FreezeRotation(1); }
  bool FreezeRotationZ() const { return FreezeRotation(2); }
  void SetFreezePositionX(bool on) { SetFreezePosition(0, on); }
  void SetFreezePositionY(bool on) { SetFreezePosition(1, on); }
  void SetFreezePositionZ(bool on) { SetFreezePosition(2, on); }
  void SetFreezeRotationX(bool on) { SetFreezeRotation(0, on); }
  void SetFreezeRotationY(bool on) { SetFreezeRotation(1, on); }
  void SetFreezeRotationZ(bool on) { SetFreezeRotation(2, on); }

 private:
  friend struct physics_internal::BodyRec;
  friend class PhysicsWorld;
  PhysicsWorld* world_ = nullptr;
  physics_internal::BodyRec* rec_ = nullptr;  // owned by the world while active
  float mass_ = 1;
  float drag_ = 0;
  float angular_drag_ = 0.05f;
  bool use_gravity_ = true;
  bool kinematic_ = false;
  bool continuous_ = false;
  unsigned freeze_ = 0;  // bits 0..2 position x y z, 3..5 rotation x y z
  Vec3 center_of_mass_;
  // Held while the Bullet body does not exist, or while kinematic (the start velocity of a switch).
  Vec3 velocity_;
  Vec3 angular_velocity_;
  bool velocity_pending_ = false;
};

}  // namespace kr
