#include "game/ui/effects/page_anim_handler.h"

#include "engine/core/object.h"
#include "engine/core/registry.h"
#include "game/ui/effects/tween_handler.h"

namespace kickramp {

KR_REGISTER_COMPONENT(PageAnimHandler) {
  KR_FIELDS(Tween_Objs, mb_FstTime);
  KR_OPS(Call_TweenIn, Call_TweenOut);
}

void PageAnimHandler::OnCreate() {
  Tween_Objs.clear();
  for (TweenHandler* h : GetObject().GetComponentsInChildren<TweenHandler>()) Tween_Objs.push_back(h);
}

void PageAnimHandler::Call_TweenIn() {
  // A copy: an entrance may activate or destroy elements, and scripts may set the list meanwhile.
  const auto handlers = Tween_Objs;
  for (const auto& h : handlers)
    if (TweenHandler* t = h.Get()) t->Call_Anim();
}

void PageAnimHandler::Call_TweenOut() {
  const auto handlers = Tween_Objs;
  for (const auto& h : handlers)
    if (TweenHandler* t = h.Get()) t->Reverse_Anim();
}

}  // namespace kickramp
