/*
 * Destroys its own object as soon as the component starts.
 */
#include "game/level/character_parent.h"

#include "engine/core/engine.h"
#include "engine/core/registry.h"

namespace kickramp {

KR_REGISTER_COMPONENT(CharacterParent) {}

void CharacterParent::OnStart() { GetEngine().Destroy(&GetObject()); }

}  // namespace kickramp
