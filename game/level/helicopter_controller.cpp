/*
 * Starts and stops one looping move tween on the helicopter's own object. isMoving is set by the
 * first start that succeeds, and later calls to StartMovement return at once. Stopping the tween
 * leaves the flag set.
 */
#include "game/level/helicopter_controller.h"

#include "engine/core/engine.h"
#include "engine/core/registry.h"
#include "engine/tween/tween_service.h"

namespace kickramp {

namespace {
constexpr double kLegSeconds = 7.0;
}

KR_REGISTER_COMPONENT(HelicopterController) {
  KR_FIELD(isMoveable);
  KR_FIELD(obj_trigger).Required();
  KR_FIELDS(obj_MovePoint, isMoving);
  KR_OPS(StartMovement, CollisionDisableTween);
}

void HelicopterController::OnStart() {
  if (kr::Object* zone = obj_trigger.Get()) zone->SetActive(isMoveable);
}

void HelicopterController::StartMovement() {
  if (isMoving) return;
  kr::Object* to = obj_MovePoint.Get();
  auto* tw = GetEngine().GetService<kr::TweenService>();
  if (!to || !tw) {
    Log().Warning("HelicopterController on " + GetObject().Path() + ": no move point or no tween service; it stays");
    return;
  }
  // Set only after both the end point and the tween service were found, so a call that gave up
  // above can be tried again on the next zone entry.
  isMoving = true;
  tw->MoveTo(GetObject(), to->Position(),
             {.time = kLegSeconds, .ease = kr::Ease::EaseInOutSine, .loop = kr::LoopMode::PingPong});
}

void HelicopterController::CollisionDisableTween() {
  auto* tw = GetEngine().GetService<kr::TweenService>();
  if (!tw) return;
  // The flight runs on this object; a helicopter nested under a moving carrier stops that too.
  kr::Object& self = GetObject();
  if (tw->IsTweening(self, kr::TweenKind::Move)) tw->Stop(self, kr::TweenKind::Move);
  // The parent loses all its tweens, not just a move.
  if (kr::Object* parent = self.Parent(); parent && tw->IsTweening(*parent)) tw->StopAll(*parent);
}

}  // namespace kickramp
