// IntroScript: the drive-in at the start of a level. Its object (carrying the dummy car) moves to
// world z = 0 over 5 s, linearly, while `objRotator` (the dummy's wheels) spins at 1000 degrees per
// second about its local y axis; on arrival the real car takes over where it stands: shown, detached
// from its parent, under physics and under the player's control, with its follow camera on it at
// distance 10 and height 6.
#pragma once

#include "engine/core/component.h"
#include "engine/core/ref.h"

namespace kr {
class Object;
}

namespace kickramp {

class IntroScript : public kr::Component {
 public:
  kr::Ref<kr::Object> car;          // the player's vehicle, hidden at first
  kr::Ref<kr::Object> carDummy;     // the body that drives in
  kr::Ref<kr::Object> objRotator;   // spun while driving in

  void OnStart() override;
  void OnFrame() override;
  void OnReachingPoint();
};

}  // namespace kickramp
