// WatchVideoForCoins: the free-coins button, a rewarded video paid as 200 coins by the ad manager.
#pragma once

#include "engine/core/component.h"

namespace kickramp {

class WatchVideoForCoins : public kr::Component {
 public:
  static constexpr int kCoins = 200;
  void WatchVideoForCoinsBtn();
};

}  // namespace kickramp
