/*
 * Registers the component without listing fields or operations for it.
 */
#include "game/engagement/achievement_handler.h"

#include "engine/script/script_statics.h"

#include "engine/core/registry.h"

namespace kickramp {

KR_REGISTER_COMPONENT(AchievementHandler) {}

}  // namespace kickramp
