// VehicleRecovery: the way back onto the course for a vehicle that is stuck, wedged or on its roof.
// The HUD's RESET button and the R key call Recover while driving is live (game state GamePlay):
// the vehicle is held still for `pause` seconds of game time, then the vehicle holder puts it at its
// last save point (InGameCarHandler::ResetCar); before the first save point it goes back to the
// checkpoint it started from. A call during the pause, outside play or while game time is held (the
// pause page) does nothing.
//
// It sits on the in-game interface root, beside the button that calls it.
#pragma once

#include "engine/core/component.h"
#include "engine/core/routine.h"

namespace kickramp {

class VehicleRecovery : public kr::Component {
 public:
  float pause = 0.6f;  // seconds of game time the vehicle stands still before it is put back

  void OnFrame() override;
  void Recover();
  bool Recovering() const { return recovering_; }

 private:
  kr::Routine PutBack();
  bool recovering_ = false;
};

}  // namespace kickramp
