#include "game/engagement/achievement_handler.h"

#include "engine/script/script_statics.h"

#include "engine/core/registry.h"

namespace kickramp {

KR_REGISTER_COMPONENT(AchievementHandler) {}

// Scripts reach the live instance as Static.AchievementHandler.Instance; a relaunch clears it.
KR_SCRIPT_STATIC("AchievementHandler.Instance", AchievementHandler::Instance);

}  // namespace kickramp
