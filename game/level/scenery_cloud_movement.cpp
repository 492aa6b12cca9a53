/*
 * Hands the whole glide to the tweening service once, at start; without that service the cloud
 * stays still.
 */
#include "game/level/scenery_cloud_movement.h"

#include "engine/core/engine.h"
#include "engine/core/object.h"
#include "engine/core/registry.h"
#include "engine/tween/tween_service.h"

namespace kickramp {

KR_REGISTER_COMPONENT(CloudMovement) {
  KR_FIELDS(mf_Time, mf_Moveto);
}

void CloudMovement::OnStart() {
  auto* tw = GetEngine().GetService<kr::TweenService>();
  if (!tw) return;
  // The X mask leaves y and z alone, so the zeros are not targets.
  tw->MoveTo(*this, {mf_Moveto, 0, 0},
             {.time = mf_Time, .ease = kr::Ease::Linear, .loop = kr::LoopMode::Loop, .space = kr::TweenSpace::Local,
              .axes = kr::Axes::X});
}

}  // namespace kickramp
