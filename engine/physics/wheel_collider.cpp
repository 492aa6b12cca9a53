#include "engine/physics/wheel_collider.h"

#include "engine/core/object.h"
#include "engine/core/registry.h"

namespace kr {

Vec3 WheelCollider::WorldPosition() const { return GetObject().TransformPoint(center); }

KR_REGISTER_COMPONENT(WheelCollider) {
  t.Field("radius", &WheelCollider::radius);
  t.Field("suspensionDistance", &WheelCollider::suspensionDistance);
  t.Field("center", &WheelCollider::center);
  t.Field("suspensionSpring", &WheelCollider::suspensionSpring);
  t.Field("suspensionDamper", &WheelCollider::suspensionDamper);
  t.Field("grip", &WheelCollider::grip);
}

}  // namespace kr
