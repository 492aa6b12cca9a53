/*
 * Punches the control's y scale on a press and lets value tweens drive its image's fill; both need
 * the image reference taken in OnStart.
 */
#include "game/ui/effects/button_click_effect.h"

#include "engine/core/engine.h"
#include "engine/core/object.h"
#include "engine/core/registry.h"
#include "engine/tween/tween_service.h"
#include "engine/ui/image.h"

namespace kickramp {

KR_REGISTER_COMPONENT(ButtonClickEffect) {
  KR_FIELD(_img);
  KR_OP(changeVal);
}

void ButtonClickEffect::OnStart() { _img = GetComponent<kr::Image>(); }

void ButtonClickEffect::OnPointerDown(const kr::PointerEvent&) {
  auto* tw = GetEngine().GetService<kr::TweenService>();
  kr::Image* img = _img.Get();
  if (!tw || !img || !img->raycastTarget) return;
  // Ignoring a press while a tween runs keeps a second punch from starting on a scale that is
  // already displaced.
  if (tw->IsTweening(GetObject())) return;
  tw->PunchScale(GetObject(), kPunch, {.time = kPunchSeconds, .axes = kr::Axes::Y});
}

void ButtonClickEffect::changeVal(float val) {
  if (kr::Image* img = _img.Get()) img->SetFillAmount(val);
}

}  // namespace kickramp
