/*
 * Plays pop-up entrances and an exit by stopping the element's running tweens and then asking the
 * tween service for a new one. The entrances write the resting pose first and animate towards it
 * from a hidden one.
 */
#include "game/ui/effects/pop_in.h"

#include "engine/core/engine.h"
#include "engine/core/object.h"
#include "engine/tween/tween_service.h"

namespace kickramp {

void DropIn(kr::Engine& engine, const kr::Ref<kr::Object>& panel, double seconds) {
  kr::Object* o = panel.Get();
  if (!o) return;
  auto* tw = engine.GetService<kr::TweenService>();
  if (tw) tw->StopAll(*o);
  // MoveFrom is given just the start, so the place the panel lands on has to be written before it.
  o->SetLocalPosition({0, 0, 0});
  if (tw)
    tw->MoveFrom(*o, {0, kPopInFromY, 0},
                 {.time = seconds, .ease = kr::Ease::Spring, .space = kr::TweenSpace::Local, .axes = kr::Axes::Y});
}

void GrowIn(kr::Engine& engine, const kr::Ref<kr::Object>& button, double seconds, double delay) {
  kr::Object* o = button.Get();
  if (!o) return;
  auto* tw = engine.GetService<kr::TweenService>();
  if (tw) tw->StopAll(*o);
  o->SetLocalScale(kr::Vec3::One());
  if (tw)
    tw->ScaleFrom(*o, {0, 0, 1},
                  {.time = seconds, .ease = kr::Ease::Spring, .delay = delay, .space = kr::TweenSpace::Local, .axes = kr::Axes::XY});
}

void ShrinkOut(kr::Engine& engine, const kr::Ref<kr::Object>& button, double seconds, double delay) {
  kr::Object* o = button.Get();
  if (!o) return;
  auto* tw = engine.GetService<kr::TweenService>();
  if (!tw) {
    // With no service to animate, delay and seconds are ignored; z is read back so that x and y
    // alone collapse.
    o->SetLocalScale({0, 0, o->LocalScale().z});
    return;
  }
  tw->StopAll(*o);
  tw->ScaleTo(*o, {0, 0, 1},
              {.time = seconds, .ease = kr::Ease::EaseInBack, .delay = delay, .space = kr::TweenSpace::Local, .axes = kr::Axes::XY});
}

}  // namespace kickramp
