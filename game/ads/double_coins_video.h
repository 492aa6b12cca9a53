// DoubleCoinsVideo: the double-coins button of the level-win results page. It asks the ad manager
// for a rewarded video; when the video earns its reward it fires `onDoubleCoins`, which the scene
// wires to the results page's payment (InGameUIHandler.on2XSuccess, which pays the page's last total
// a second time). A skipped or failed video changes nothing, and a video that ends after the button
// or the wired page has gone pays nothing.
#pragma once

#include "engine/core/component.h"
#include "engine/core/event.h"

namespace kickramp {

class DoubleCoinsVideo : public kr::Component {
 public:
  kr::EventList onDoubleCoins;  // set in the scene: the page that pays

  void WatchVideoForDoubleCoins();
};

}  // namespace kickramp
