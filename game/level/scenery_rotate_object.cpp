/*
 * Scales the turn by frame time: 90 degrees per second over a 0.02 s frame gives 1.8 degrees. A
 * negative speed turns it backwards.
 */
#include "game/level/scenery_rotate_object.h"

#include "engine/core/engine.h"
#include "engine/core/object.h"
#include "engine/core/registry.h"

namespace kickramp {

KR_REGISTER_COMPONENT(RotateObject) {
  KR_FIELDS(RoteationSpeed, mb_ZAxis);
}

void RotateObject::OnFrame() {
  const float step = RoteationSpeed * static_cast<float>(GetEngine().GetTime().deltaTime);
  GetObject().Rotate(mb_ZAxis ? kr::Vec3{0, 0, step} : kr::Vec3{0, step, 0});
}

}  // namespace kickramp
