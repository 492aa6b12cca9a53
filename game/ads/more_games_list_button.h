// MoreGamesListButton: a page's "more games" button that opens the more-games list on the
// persistent ad object (AdManager.ShowLCMoreGames). Without the ad manager (a scene started on its
// own) it does nothing.
#pragma once

#include "engine/core/component.h"

namespace kickramp {

class MoreGamesListButton : public kr::Component {
 public:
  void OpenMoreGamesList();
};

}  // namespace kickramp
