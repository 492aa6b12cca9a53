// ResetCarPos: a save point. When the player's vehicle (tagged "Player") drives through, this
// object's transform becomes the in-game vehicle holder's save point (InGameCarHandler.Savepoint),
// where ResetCar puts the vehicle back.
#pragma once

#include "engine/core/component.h"

namespace kickramp {

class ResetCarPos : public kr::Component {
 public:
  void OnTriggerEnter(kr::Collider& other) override;
};

}  // namespace kickramp
