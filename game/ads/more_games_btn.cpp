/*
 * Hands kPublisherPage to the host service when moreGames is called; a run without a host only
 * logs the address.
 */
#include "game/ads/more_games_btn.h"

#include "engine/core/engine.h"
#include "engine/core/log.h"
#include "engine/core/registry.h"
#include "engine/host/host.h"

namespace kickramp {

void MoreGamesBtn::moreGames() {
  if (kr::Host* host = GetEngine().GetService<kr::Host>())
    host->OpenLink(kPublisherPage);
  else
    Log().Info(std::string("ads: no host to open ") + kPublisherPage);
}

KR_REGISTER_COMPONENT(MoreGamesBtn) { KR_OP(moreGames); }

}  // namespace kickramp
