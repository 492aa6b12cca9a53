// CarTrigger: a trigger volume along the course that acts when the player's vehicle (the object
// tagged "Player") enters it: counts a checkpoint, opens the resume offer, arms the parking bay,
// collects a surprise box or opens the blueprint help, by its type.
#pragma once

#include "engine/core/component.h"

namespace kickramp {

class CarTrigger : public kr::Component {
 public:
  enum class triggerType : int {
    star = 0,
    checkpoint = 1,
    lfTrigger = 2,
    finishTrigger = 3,
    parkingTrigger = 4,
    surpriseBoxTrigger = 5,
    boxTriggerHelp = 6,
  };

  triggerType _triggerType = triggerType::star;

  void OnTriggerEnter(kr::Collider& other) override;
};

}  // namespace kickramp
