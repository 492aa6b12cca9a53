#include "game/ui/menu/ls_content_position.h"

#include "engine/core/engine.h"
#include "engine/core/registry.h"
#include "game/state/player_prefs.h"
#include "game/state/pref_keys.h"

namespace kickramp {

void LsContentPosition::OnStart() {
  kr::Object& content = GetObject();
  kr::Vec3 p = content.LocalPosition();
  p.x = static_cast<float>(ContentX(keys::UnlockedLevels.Get(PlayerPrefs(GetEngine()))));
  content.SetLocalPosition(p);
}

KR_REGISTER_COMPONENT(LsContentPosition) {}

}  // namespace kickramp
