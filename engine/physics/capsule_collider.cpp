/*
 * Keeps the capsule's radius, height and axis, and reports each accepted change through
 * ShapeChanged() so a placed collider follows.
 */
#include "engine/physics/capsule_collider.h"

#include <cmath>
#include <string>

#include "engine/core/engine.h"
#include "engine/core/registry.h"

namespace kr {

void CapsuleCollider::SetRadius(float r) {
  radius_ = std::fabs(r);
  ShapeChanged();
}

void CapsuleCollider::SetHeight(float h) {
  height_ = std::fabs(h);
  ShapeChanged();
}

void CapsuleCollider::SetDirection(int axis) {
  // A refused value leaves the old direction and the placed shape untouched.
  if (axis < 0 || axis > 2) {
    Log().Error("physics: " + GetObject().Path() + ": CapsuleCollider.direction: must be 0, 1 or 2, got " +
                std::to_string(axis) + "; keeping " + std::to_string(direction_));
    return;
  }
  direction_ = axis;
  ShapeChanged();
}

Collider::Shape CapsuleCollider::GetShape() const {
  Shape s;
  s.kind = Shape::Kind::Capsule;
  s.radius = radius_;
  // The minimum is applied here and not to `height_`: radius 1.5 with height 2 gives 3, and
  // shrinking the radius to 0.5 brings back 2.
  s.height = std::fmax(height_, 2 * radius_);
  s.axis = direction_;
  return s;
}

KR_REGISTER_COMPONENT(CapsuleCollider) {
  t.Base<Collider>();
  t.Property("radius", &CapsuleCollider::Radius, &CapsuleCollider::SetRadius);
  t.Property("height", &CapsuleCollider::Height, &CapsuleCollider::SetHeight);
  t.Property("direction", &CapsuleCollider::Direction, &CapsuleCollider::SetDirection);
}

}  // namespace kr
