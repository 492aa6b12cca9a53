#include "game/level/scenery_scale_obj.h"

#include "engine/core/engine.h"
#include "engine/core/object.h"
#include "engine/core/registry.h"
#include "engine/tween/tween_service.h"

namespace kickramp {

KR_REGISTER_COMPONENT(ScaleObj) {
  t.Field("_xx", &ScaleObj::_xx);
  t.Field("_yy", &ScaleObj::_yy);
  t.Field("_time", &ScaleObj::_time);
  t.Field("_delay", &ScaleObj::_delay);
  t.Field("_easetype", &ScaleObj::_easetype);
  t.Field("_looptype", &ScaleObj::_looptype);
}

void ScaleObj::OnStart() {
  auto* tw = GetEngine().GetService<kr::TweenService>();
  if (!tw) return;
  const kr::Vec3 own = GetObject().LocalScale();
  tw->ScaleFrom(*this, {_xx, _yy, own.z},
                {.time = _time, .ease = _easetype, .delay = _delay, .loop = _looptype, .axes = kr::Axes::XY});
}

}  // namespace kickramp
