/*
 * Places the suspension top in the world and registers the wheel's tuning values as fields,
 * leaving out the published contact.
 */
#include "engine/physics/wheel_collider.h"

#include "engine/core/object.h"
#include "engine/core/registry.h"

namespace kr {

Vec3 WheelCollider::WorldPosition() const { return GetObject().TransformPoint(center); }

KR_REGISTER_COMPONENT(WheelCollider) {
  KR_FIELD(radius);
  KR_FIELD(suspensionDistance);
  KR_FIELD(center);
  KR_FIELD(suspensionSpring);
  KR_FIELD(suspensionDamper);
  KR_FIELD(grip);
}

}  // namespace kr
