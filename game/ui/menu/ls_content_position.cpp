#include "game/ui/menu/ls_content_position.h"

#include "engine/core/engine.h"
#include "engine/core/registry.h"
#include "engine/ui/rect_transform.h"
#include "game/state/player_prefs.h"
#include "game/state/pref_keys.h"

namespace kickramp {

void LsContentPosition::OnStart() {
  kr::Object& content = GetObject();
  // A list content that was never laid out would be put back at its authored place by its first
  // layout; laid out now, the layout keeps the move.
  if (auto* rt = content.GetComponent<kr::RectTransform>()) rt->EnsureLayout();
  kr::Vec3 p = content.LocalPosition();
  p.x = static_cast<float>(ContentX(keys::UnlockedLevels.Get(PlayerPrefs(GetEngine()))));
  content.SetLocalPosition(p);
}

KR_REGISTER_COMPONENT(LsContentPosition) {}

}  // namespace kickramp
