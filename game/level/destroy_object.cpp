/*
 * Hands its own object to the engine for delayed destruction when the component starts.
 */
#include "game/level/destroy_object.h"

#include "engine/core/engine.h"
#include "engine/core/registry.h"

namespace kickramp {

void DestroyObject::OnStart() { GetEngine().Destroy(&GetObject(), time); }

KR_REGISTER_COMPONENT(DestroyObject) { KR_FIELD(time); }

}  // namespace kickramp
