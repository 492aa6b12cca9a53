/*
 * Seeds the unlock count on a first run and scrolls the level list towards the player's progress.
 */
#include "game/ui/menu/level_selection.h"

#include <algorithm>

#include "engine/core/engine.h"
#include "engine/core/registry.h"
#include "engine/ui/scroll_rect.h"
#include "game/state/player_prefs.h"
#include "game/state/pref_keys.h"

namespace kickramp {

void LevelSelection::OnCreate() {
  kr::Prefs& prefs = PlayerPrefs(GetEngine());
  // Starting at 1 opens the first level, since LevelButton compares its number with this count.
  if (!keys::UnlockedLevels.Exists(prefs)) keys::UnlockedLevels.Set(prefs, 1);
  const int unlocked = keys::UnlockedLevels.Get(prefs);
  if (unlocked <= 1) return;
  // The position is the unlocked share of kLevelsPerRange, held at 1 once the count reaches it.
  if (kr::ScrollRect* s = scrollRect.Get())
    s->SetHorizontalNormalizedPosition(std::min(1.0f, static_cast<float>(unlocked) / kLevelsPerRange));
}

KR_REGISTER_COMPONENT(LevelSelection) {
  KR_FIELD(scrollRect).Required();
  KR_FIELDS(Levels, Lock);
}

}  // namespace kickramp
