// BackTrigger: the near end of the parking bay. It only logs the vehicle's back marker (a collider
// tagged "BackTrigger"); whether the back counts as in is the bay's Parking.isBack, set in the scene.
#pragma once

#include "engine/core/component.h"

namespace kickramp {

class BackTrigger : public kr::Component {
 public:
  void OnTriggerEnter(kr::Collider& other) override;
};

}  // namespace kickramp
