/*
 * Plays a page's entrance and exit as timed coroutines on a component the caller chooses, and lets
 * EnterPage and LeavePage pick between them and an instant switch. The entrance writes the page's
 * state as its last step, so whatever started it has to leave the state alone until then. The
 * member calls just wrap the static coroutines with a Ref to the handler.
 */
#include "game/ui/effects/pop_up_animation_handler.h"

#include "engine/core/engine.h"
#include "engine/core/object.h"
#include "engine/core/registry.h"
#include "engine/tween/tween_service.h"
#include "engine/ui/canvas_group.h"
#include "game/state/static_variables.h"

namespace kickramp {

KR_REGISTER_COMPONENT(PopUpAnimationHandler) {
  KR_FIELD(canvas_BG).Required();
  KR_FIELD(obj_ScalingButtons);
  KR_OPS(UpdateBGCanvas, EntryAnimation, ExitAnimation);
}

kr::Routine PopUpAnimationHandler::EntryAnimation(eGameState mst, float delay) {
  return Entry(kr::Ref<PopUpAnimationHandler>(this), mst, delay);
}

kr::Routine PopUpAnimationHandler::ExitAnimation(float delay) {
  return Exit(kr::Ref<PopUpAnimationHandler>(this), delay);
}

void PopUpAnimationHandler::UpdateBGCanvas(float val) {
  if (kr::CanvasGroup* g = canvas_BG.Get()) g->SetAlpha(val);
}

// A coroutine of its own (not a member) so that nothing in its frame points at the handler except
// the Ref, which is checked after every wait.
kr::Routine PopUpAnimationHandler::Entry(kr::Ref<PopUpAnimationHandler> self, eGameState mst, float delay) {
  if (!self) co_return;
  self->UpdateBGCanvas(0);
  // Growth runs in x alone, so y starts at full height and this entrance leaves z at 0.
  for (const auto& b : self->obj_ScalingButtons)
    if (kr::Object* o = b.Get()) o->SetLocalScale({0, 1, 0});

  co_await kr::WaitSeconds(delay);
  if (!self) co_return;
  if (kr::CanvasGroup* bg = self->canvas_BG.Get())
    if (auto* tw = self->GetEngine().GetService<kr::TweenService>()) {
      kr::TweenTarget target(bg->GetObject());
      // The tween runs on the group's object but its step calls into the handler, so the handler
      // is named as owner.
      target.owner = self.Get();
      PopUpAnimationHandler* h = self.Get();
      tw->Value(target, 0.0f, 1.0f, {.time = kFadeSeconds}, [h](float v) { h->UpdateBGCanvas(v); });
    }

  co_await kr::WaitSeconds(kStepSeconds);
  // The bound is tested inside the loop because self must be checked after a wait before the
  // list's size is read. An unset button still uses up its beat. With three buttons and no delay
  // they start at 0.15, 0.30 and 0.45 s, and the state is stored at 0.75 s.
  for (std::size_t i = 0;; ++i) {
    if (!self) co_return;
    if (i >= self->obj_ScalingButtons.size()) break;
    if (kr::Object* button = self->obj_ScalingButtons[i].Get())
      if (auto* tw = self->GetEngine().GetService<kr::TweenService>()) {
        kr::TweenTarget target(*button);
        target.owner = self.Get();
        tw->ScaleTo(target, {1, 1, 1},
                    {.time = kGrowSeconds, .ease = kr::Ease::EaseOutQuint, .space = kr::TweenSpace::Local,
                     .axes = kr::Axes::X});
      }
    co_await kr::WaitSeconds(kStepSeconds);
  }

  co_await kr::WaitSeconds(kStepSeconds);
  if (!self) co_return;
  if (mst != eGameState::None) StaticVariables::mGameState = mst;
}

kr::Routine PopUpAnimationHandler::Exit(kr::Ref<PopUpAnimationHandler> self, float delay) {
  co_await kr::WaitSeconds(delay);
  if (PopUpAnimationHandler* h = self.Get()) h->GetObject().SetActive(false);
}

void EnterPage(kr::Component& runner, kr::Object& page, eGameState state) {
  page.SetActive(true);
  if (PopUpAnimationHandler* popUp = page.GetComponent<PopUpAnimationHandler>())
    runner.StartRoutine(popUp->EntryAnimation(state, 0));
  else
    StaticVariables::mGameState = state;
}

void LeavePage(kr::Component& runner, kr::Object& page) {
  if (PopUpAnimationHandler* popUp = page.GetComponent<PopUpAnimationHandler>())
    runner.StartRoutine(popUp->ExitAnimation(0));
  else
    page.SetActive(false);
}

}  // namespace kickramp
