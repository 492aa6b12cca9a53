// WheelCollider: the geometry and suspension of one wheel. It takes no part in contacts itself; a
// vehicle controller drives it (suspension ray, grip) and publishes what the wheel touches, and
// self-made drive models read it (radius, suspension distance, world position).
//
// The wheel's object position plus `center` is the top of the suspension; at rest the wheel centre
// hangs `suspensionDistance` below it, along the object's down direction.
#pragma once

#include "engine/core/component.h"
#include "engine/core/math.h"

namespace kr {

class Collider;

class WheelCollider : public Component {
 public:
  float radius = 0.35f;              // metres
  float suspensionDistance = 0.3f;   // metres of travel from the top to the rest position
  Vec3 center;                       // local offset of the suspension top
  float suspensionSpring = 35000;    // N/m
  float suspensionDamper = 4500;     // N·s/m
  float grip = 2.0f;                 // sideways traction as a multiple of the wheel load (twice that driving and braking)

  // The suspension top in world coordinates.
  Vec3 WorldPosition() const;

  // Published by the vehicle that drives this wheel after each physics step.
  struct Contact {
    bool grounded = false;
    Vec3 point;
    Vec3 normal;
    Collider* collider = nullptr;  // valid until the next physics step
    float suspensionLength = 0;    // metres from the top to the wheel centre
    float rotation = 0;            // radians rolled since the start (forward roll positive)
    float spinRate = 0;            // radians per second
  };
  const Contact& GetContact() const { return contact_; }
  bool IsGrounded() const { return contact_.grounded; }
  void SetContact(const Contact& c) { contact_ = c; }

 private:
  Contact contact_;
};

}  // namespace kr
