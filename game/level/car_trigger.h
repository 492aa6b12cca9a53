// CarTrigger: a trigger volume along the course that acts when the player's vehicle (the object
// tagged "Player") enters it: counts a checkpoint, opens the resume offer, arms the parking bay,
// collects a surprise box or opens the blueprint help, by its type.
//
// A fail zone in a scene without a level controller (the page-state game scenes) ends the run
// through `onCourseEnded`, passing false (the course was not finished); the course builder hands
// the zones it builds the calls of its own event of that name, which the scene wires to the
// interface's page flow.
#pragma once

#include "engine/core/component.h"
#include "engine/core/event.h"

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
  kr::EventList onCourseEnded;  // passes whether the course's end was reached (here false)

  void OnTriggerEnter(kr::Collider& other) override;
};

}  // namespace kickramp
