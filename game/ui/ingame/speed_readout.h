// SpeedReadout: the HUD's speed, in whole km/h, of the vehicle the in-game vehicle holder shows
// (InGameCarHandler; the active one of its vehicles). Writes `txt_Speed` only when the shown number
// changes; 0 while no vehicle is shown.
#pragma once

#include "engine/core/component.h"
#include "engine/core/ref.h"
#include "engine/ui/ui_fwd.h"

namespace kr {
class VehiclePhysicsController;
}  // namespace kr

namespace kickramp {

class SpeedReadout : public kr::Component {
 public:
  kr::Ref<kr::Text> txt_Speed;

  void OnFrame() override;

 private:
  kr::Ref<kr::VehiclePhysicsController> car_;
  int shown_ = -1;
};

}  // namespace kickramp
