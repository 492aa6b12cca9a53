/*
 * Guards a level button by the stored progress and starts its level; the lock image is set once at
 * start, while a press checks the progress again.
 */
#include "game/flow/load_current_level.h"

#include <string>

#include "engine/core/engine.h"
#include "engine/core/registry.h"
#include "engine/ui/image.h"
#include "game/ads/banner_ad.h"
#include "game/flow/loading.h"
#include "game/state/player_prefs.h"
#include "game/state/pref_keys.h"

namespace kickramp {

// The highest unlocked level is itself open: with 3 stored, levels 1 to 3 load and 4 is locked.
bool LoadCurrentLevel::Locked() { return keys::UnlockedLevels.Get(PlayerPrefs(GetEngine())) < levelNum; }

void LoadCurrentLevel::OnStart() {
  if (kr::Image* lock = lockImg.Get()) lock->SetEnabled(Locked());
}

void LoadCurrentLevel::LoadLevel() {
  if (Locked()) {
    Log().Info("cannot load this level");
    return;
  }
  if (bannerAd* banner = bannerAd::instance.Get()) banner->HideBanner();
  // Stored before the scene change is requested, so the choice is in place for what loads next.
  keys::SelectedLevel.Set(PlayerPrefs(GetEngine()), levelNum);
  Loading::Load(GetEngine(), "InGame" + std::to_string(levelNum));
}

KR_REGISTER_COMPONENT(LoadCurrentLevel) {
  KR_FIELD(levelNum);
  KR_FIELD(lockImg).Required();
  KR_OP(LoadLevel);
}

}  // namespace kickramp
