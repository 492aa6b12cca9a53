/*
 * Describes a sphere to the collider base class, which is told whenever the radius changes.
 */
#include "engine/physics/sphere_collider.h"

#include <cmath>

#include "engine/core/registry.h"

namespace kr {

void SphereCollider::SetRadius(float r) {
  // A negative radius is mirrored, not refused: -0.5 becomes 0.5.
  radius_ = std::fabs(r);
  ShapeChanged();
}

Collider::Shape SphereCollider::GetShape() const {
  Shape s;
  s.kind = Shape::Kind::Sphere;
  s.radius = radius_;
  return s;
}

KR_REGISTER_COMPONENT(SphereCollider) {
  t.Base<Collider>();
  t.Property("radius", &SphereCollider::Radius, &SphereCollider::SetRadius);
}

}  // namespace kr
