// MenuReturn: how the player comes back to the level-session menu ("MenuPage"), kept under the menu
// controller's name. The level controller and the level's end pages write it before they load
// "Loading" and MenuManager consumes it when it starts; it lives here because the level folder sits
// below the menu, and MenuManager takes it as its own static (MenuManager::fromLevelComplete).
#pragma once

#include "engine/script/script_statics.h"

namespace kickramp {

struct MenuReturn {
  // True while the player is on the way back from the level-complete page's next-level action.
  KR_STATIC(MenuManager, bool, fromLevelComplete, false);
};

}  // namespace kickramp
