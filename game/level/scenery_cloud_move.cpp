/*
 * Moves the cloud by speed times frame time, so its pace does not depend on the frame rate.
 */
#include "game/level/scenery_cloud_move.h"

#include "engine/core/engine.h"
#include "engine/core/object.h"
#include "engine/core/registry.h"

namespace kickramp {

KR_REGISTER_COMPONENT(CloudMove) { KR_FIELD(Speed); }

void CloudMove::OnFrame() {
  const float dt = static_cast<float>(GetEngine().GetTime().deltaTime);
  GetObject().Translate(kr::Vec3::Right() * (-Speed * dt));
}

}  // namespace kickramp
