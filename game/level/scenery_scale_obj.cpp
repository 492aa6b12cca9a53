/*
 * Starts one scale tween that ends at the scale the object has at start, so the size set in the
 * scene is the resting size.
 */
#include "game/level/scenery_scale_obj.h"

#include "engine/core/engine.h"
#include "engine/core/object.h"
#include "engine/core/registry.h"
#include "engine/tween/tween_service.h"

namespace kickramp {

KR_REGISTER_COMPONENT(ScaleObj) {
  KR_FIELDS(_xx, _yy, _time, _delay, _easetype, _looptype);
}

void ScaleObj::OnStart() {
  auto* tw = GetEngine().GetService<kr::TweenService>();
  if (!tw) return;
  // z only fills the vector; the XY mask keeps it out of the tween.
  const kr::Vec3 own = GetObject().LocalScale();
  tw->ScaleFrom(*this, {_xx, _yy, own.z},
                {.time = _time, .ease = _easetype, .delay = _delay, .loop = _looptype, .axes = kr::Axes::XY});
}

}  // namespace kickramp
