// MoreGamesBtn: the fixed store-page button, which opens the publisher's page in the store.
#pragma once

#include "engine/core/component.h"

namespace kickramp {

class MoreGamesBtn : public kr::Component {
 public:
  static constexpr const char* kPublisherPage = "market://search?q=pub:Farrowind";
  void moreGames();
};

}  // namespace kickramp
