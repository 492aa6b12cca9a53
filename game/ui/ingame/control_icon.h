// The control-mode toggle's icon: it shows the scheme a press switches to, so the buttons scheme
// shows the wheel sprite and the wheel scheme the buttons sprite. Any other state (tilt) leaves the
// icon as it is. Both the interface root and the page flow keep a toggle.
#pragma once

#include "engine/core/value.h"
#include "engine/ui/ui_fwd.h"
#include "game/state/game_enums.h"

namespace kickramp {

// Sets `icon`'s sprite for `state`; a null icon is skipped.
void ApplyControlIcon(kr::Image* icon, eCONTROLS state, const kr::AssetRef& steeringSprite,
                      const kr::AssetRef& buttonSprite);

}  // namespace kickramp
