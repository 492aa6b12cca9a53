// TestVehicle: the plain stand-in for the player vehicle's own component until that lands. It
// places its object at the level's current checkpoint 0.01 s after it starts, as the player vehicle
// does, so a level can be driven, resumed at its last checkpoint and finished with the plain car of
// templates/vehicles/test_vehicle.json (the vehicle physics controller on a body tagged "Player",
// with front and back markers tagged "FrontTrigger" and "BackTrigger").
#pragma once

#include "engine/core/component.h"

namespace kickramp {

class TestVehicle : public kr::Component {
 public:
  void OnStart() override;
  // Moves the vehicle to checkPoints[currentCheckPoint] (local pose), at rest.
  void PlaceAtCheckPoint();
};

}  // namespace kickramp
