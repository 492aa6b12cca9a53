#include "game/engagement/achievement_handler.h"

#include "engine/core/registry.h"

namespace kickramp {

KR_REGISTER_COMPONENT(AchievementHandler) {}

}  // namespace kickramp
