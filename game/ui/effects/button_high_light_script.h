// ButtonHighLightScript: draws attention to a control with an endless pulse of its scale, starting
// delayTime game seconds after the control starts. The pulse starts only if the control's scale is
// exactly one at that moment, so a control still growing in (a pop-up's buttons) or squashed by a
// press is left alone for good. A press that removes the control's tweens (ButtonClickAnimation)
// ends the pulse.
#pragma once

#include "engine/core/component.h"
#include "engine/core/routine.h"

namespace kickramp {

class ButtonHighLightScript : public kr::Component {
  KR_REGISTRY_ACCESS;

 public:
  void OnStart() override;

 private:
  kr::Routine StartWithDelay();

  float changeAmount = 0.1f;  // scale offset at the pulse's peak, every axis
  float totalTime = 0.25f;    // half a pulse, seconds
  float delayTime = 2;        // seconds after start
  // Kept for the scenes' vocabulary; the pulse always acts in local space.
  [[maybe_unused]] bool isLocal = true;
};

}  // namespace kickramp
