/*
 * Forwards the button's press to whichever ad manager currently fills the instance slot, looked up
 * again at each press.
 */
#include "game/ads/more_games_list_button.h"

#include "engine/core/registry.h"
#include "game/ads/ad_manager.h"

namespace kickramp {

void MoreGamesListButton::OpenMoreGamesList() {
  if (AdManager* ads = AdManager::instance.Get()) ads->ShowLCMoreGames();
}

KR_REGISTER_COMPONENT(MoreGamesListButton) { KR_OP(OpenMoreGamesList); }

}  // namespace kickramp
