/*
 * Stores a cylinder's radius, height and axis, and hands them to the physics code as a Shape
 * through GetShape. Each accepted change ends in ShapeChanged, so the placed shape is built again
 * from the new values.
 */
#include "engine/physics/cylinder_collider.h"

#include <cmath>
#include <string>

#include "engine/core/engine.h"
#include "engine/core/registry.h"

namespace kr {

void CylinderCollider::SetRadius(float r) {
  // The sign is dropped, so -0.5 is stored as 0.5.
  radius_ = std::fabs(r);
  ShapeChanged();
}

void CylinderCollider::SetHeight(float h) {
  height_ = std::fabs(h);
  ShapeChanged();
}

void CylinderCollider::SetDirection(int axis) {
  if (axis < 0 || axis > 2) {
    Log().Error("physics: " + GetObject().Path() + ": CylinderCollider.direction: must be 0, 1 or 2, got " +
                std::to_string(axis) + "; keeping " + std::to_string(direction_));
    // Returns before ShapeChanged, so a bad axis costs no rebuild.
    return;
  }
  direction_ = axis;
  ShapeChanged();
}

Collider::Shape CylinderCollider::GetShape() const {
  Shape s;
  s.kind = Shape::Kind::Cylinder;
  s.radius = radius_;
  s.height = height_;
  s.axis = direction_;
  return s;
}

KR_REGISTER_COMPONENT(CylinderCollider) {
  t.Base<Collider>();
  t.Property("radius", &CylinderCollider::Radius, &CylinderCollider::SetRadius);
  t.Property("height", &CylinderCollider::Height, &CylinderCollider::SetHeight);
  t.Property("direction", &CylinderCollider::Direction, &CylinderCollider::SetDirection);
}

}  // namespace kr
