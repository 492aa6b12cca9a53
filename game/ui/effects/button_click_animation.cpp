#include "game/ui/effects/button_click_animation.h"

#include "engine/core/engine.h"
#include "engine/core/object.h"
#include "engine/core/registry.h"
#include "engine/tween/tween_service.h"
#include "engine/ui/canvas_group.h"

namespace kickramp {

KR_REGISTER_COMPONENT(ButtonClickAnimation) {
  KR_FIELD(_BtnCanvasGroup);
}

void ButtonClickAnimation::OnPointerDown(const kr::PointerEvent&) {
  auto* tw = GetEngine().GetService<kr::TweenService>();
  if (!tw) return;
  kr::Object& control = GetObject();
  if (tw->IsTweening(control)) tw->StopAll(control);
  control.SetLocalScale(kr::Vec3::One());
  // The punch follows the tween service's punch curve; the bounce ease names the feel designers asked for.
  tw->PunchScale(control, kPunch, {.time = kPunchSeconds, .ease = kr::Ease::EaseOutBounce, .delay = kPunchDelaySeconds});
}

}  // namespace kickramp
