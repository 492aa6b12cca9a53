// FrontTrigger: the far end of the parking bay. The vehicle's front marker (a collider tagged
// "FrontTrigger") entering it marks the bay's Parking as front-in and completes the level at once;
// leaving clears the mark.
#pragma once

#include "engine/core/component.h"

namespace kickramp {

class FrontTrigger : public kr::Component {
 public:
  void OnTriggerEnter(kr::Collider& other) override;
  void OnTriggerExit(kr::Collider& other) override;
};

}  // namespace kickramp
