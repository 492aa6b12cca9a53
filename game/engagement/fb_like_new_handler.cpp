/*
 * Handles a press on the like button: the stored mark is written only while it does not exist, but
 * sharing is requested on every press when an AdManager is present.
 */
#include "game/engagement/fb_like_new_handler.h"

#include "engine/core/engine.h"
#include "engine/core/log.h"
#include "engine/core/registry.h"
#include "game/ads/ad_manager.h"
#include "game/state/player_prefs.h"
#include "game/state/pref_keys.h"

namespace kickramp {

KR_REGISTER_COMPONENT(FBLikeNewHandler) { KR_OP(LikeBtnClick); }

void FBLikeNewHandler::LikeBtnClick() {
  kr::Prefs& prefs = PlayerPrefs(GetEngine());
  if (!keys::FBlikeEvent.Exists(prefs)) keys::FBlikeEvent.Set(prefs, 1);
  if (AdManager* ads = AdManager::instance.Get()) ads->FacebookShare(0);
}

}  // namespace kickramp
