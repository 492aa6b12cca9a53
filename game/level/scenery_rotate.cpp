/*
 * Turns the object by a fixed step each frame without reading the clock.
 */
#include "game/level/scenery_rotate.h"

#include "engine/core/object.h"
#include "engine/core/registry.h"

namespace kickramp {

KR_REGISTER_COMPONENT(Rotate) {}

void Rotate::OnFrame() { GetObject().Rotate({kDegreesPerFrame, 0, 0}); }

}  // namespace kickramp
