#include "game/engagement/fb_like_new_handler.h"

#include "engine/core/engine.h"
#include "engine/core/log.h"
#include "engine/core/registry.h"
#include "game/state/player_prefs.h"
#include "game/state/pref_keys.h"

namespace kickramp {

KR_REGISTER_COMPONENT(FBLikeNewHandler) { t.Op("LikeBtnClick", &FBLikeNewHandler::LikeBtnClick); }

void FBLikeNewHandler::LikeBtnClick() {
  kr::Prefs& prefs = PlayerPrefs(GetEngine());
  if (!keys::FBlikeEvent.Exists(prefs)) keys::FBlikeEvent.Set(prefs, 1);
  // Receiver: AdManager::instance->FacebookShare(0).
  Log().Info("like button: share asked of the ad manager");
}

}  // namespace kickramp
