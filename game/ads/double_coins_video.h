// DoubleCoinsVideo: the double-coins button of the level-win results page. It asks the ad manager
// for a rewarded video for the page; when the video earns its reward the page pays its last total
// a second time (InGameUIHandler.on2XSuccess), and a skipped or failed video changes nothing. A
// video that ends after the page has gone pays nothing.
#pragma once

#include "engine/core/component.h"
#include "engine/core/ref.h"

namespace kickramp {

class InGameUIHandler;

class DoubleCoinsVideo : public kr::Component {
 public:
  kr::Ref<InGameUIHandler> ResultsPage;  // set in the scene: the page that pays

  void WatchVideoForDoubleCoins();
};

}  // namespace kickramp
