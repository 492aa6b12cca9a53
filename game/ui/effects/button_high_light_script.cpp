#include "game/ui/effects/button_high_light_script.h"

#include "engine/core/engine.h"
#include "engine/core/object.h"
#include "engine/core/registry.h"
#include "engine/tween/tween_service.h"

namespace kickramp {

KR_REGISTER_COMPONENT(ButtonHighLightScript) {
  KR_FIELDS(changeAmount, delayTime, isLocal, totalTime);
}

void ButtonHighLightScript::OnStart() { StartRoutine(StartWithDelay()); }

// Runs on this component: it stops if the control is destroyed or deactivated during the wait.
kr::Routine ButtonHighLightScript::StartWithDelay() {
  co_await kr::WaitSeconds(delayTime);
  if (!(GetObject().LocalScale() == kr::Vec3::One())) co_return;
  if (auto* tw = GetEngine().GetService<kr::TweenService>())
    tw->PunchScale(*this, {changeAmount, changeAmount, changeAmount},
                   {.time = totalTime * 2.0, .loop = kr::LoopMode::Loop, .space = kr::TweenSpace::Local});
}

}  // namespace kickramp
