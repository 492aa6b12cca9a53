/*
 * Stores the box's extents as absolute values, so (-2, 1, 3) becomes (2, 1, 3), and has a placed
 * collider updated after each change.
 */
#include "engine/physics/box_collider.h"

#include <cmath>

#include "engine/core/registry.h"

namespace kr {

void BoxCollider::SetSize(Vec3 s) {
  size_ = {std::fabs(s.x), std::fabs(s.y), std::fabs(s.z)};
  ShapeChanged();
}

Collider::Shape BoxCollider::GetShape() const {
  Shape s;
  s.kind = Shape::Kind::Box;
  s.size = size_;
  return s;
}

KR_REGISTER_COMPONENT(BoxCollider) {
  t.Base<Collider>();
  t.Property("size", &BoxCollider::Size, &BoxCollider::SetSize);
}

}  // namespace kr
