/*
 * Keeps the wheel's angle within its lock, turns it into a steer value and springs it back once
 * released. Pointer events only set the held flag; the spring and the visible turn happen in
 * Advance.
 */
#include "engine/vehicle/steering_wheel_control.h"

#include <algorithm>

#include "engine/core/object.h"
#include "engine/core/registry.h"

namespace kr {

void SteeringWheelControl::SetAngle(float degrees) {
  const float m = std::max(1.0f, maxAngle);
  angle_ = std::clamp(degrees, -m, m);
}

float SteeringWheelControl::Steer() const { return std::clamp(angle_ / std::max(1.0f, maxAngle), -1.0f, 1.0f); }

void SteeringWheelControl::Advance(float dt) {
  if (!held_) {
    const float step = std::max(0.0f, returnSpeed) * dt;
    // Stops at the centre: a step of 12 degrees takes 5 to 0, not -7.
    angle_ = angle_ > 0 ? std::max(0.0f, angle_ - step) : std::min(0.0f, angle_ + step);
  }
  // Screen space turns counter-clockwise for positive z, so a right turn is negative.
  GetObject().SetLocalEulerAngles({0, 0, -angle_});
}

void SteeringWheelControl::OnDeactivate() {
  held_ = false;
  angle_ = 0;
}

KR_REGISTER_COMPONENT(SteeringWheelControl) {
  KR_FIELD(maxAngle);
  KR_FIELD(returnSpeed);
  KR_OP(SetAngle);
  KR_OP(Grab);
  KR_OP(Release);
}

}  // namespace kr
