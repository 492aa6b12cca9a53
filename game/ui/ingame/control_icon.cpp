/*
 * Chooses the toggle's sprite; the arguments look crossed because the picture stands for the
 * scheme not in use.
 */
#include "game/ui/ingame/control_icon.h"

#include "engine/ui/image.h"

namespace kickramp {

void ApplyControlIcon(kr::Image* icon, eCONTROLS state, const kr::AssetRef& steeringSprite,
                      const kr::AssetRef& buttonSprite) {
  if (!icon) return;
  if (state == eCONTROLS::Button) icon->SetSprite(steeringSprite);
  else if (state == eCONTROLS::Steering) icon->SetSprite(buttonSprite);
}

}  // namespace kickramp
