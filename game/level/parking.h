// Parking: the parking bay that completes the level.
//
// Its FrontTrigger (the far end of the bay) completes the level as soon as the vehicle's front
// marker enters it. The timed hold below matters only in a bay whose front trigger is never
// entered: while both markers count as inside, the timer rises by a fixed 0.02 per frame (not per
// second) and the parking bar shows timer / parkingTime; past parkingTime the level completes.
// In a scene without a level controller (the page-state game scenes) the held bay ends the run
// through `onCourseEnded`, passing true; the course builder hands it the calls of its own event.
#pragma once

#include "engine/core/component.h"
#include "engine/core/event.h"
#include "engine/core/ref.h"

namespace kickramp {

class InGameUiRoot;

class Parking : public kr::Component {
  KR_REGISTRY_ACCESS;

 public:
  bool isParking = false;  // set by the bay's parking trigger
  float parkingTime = 2;   // seconds-equivalent of timer steps to hold the parked position
  bool isFront = false;    // the vehicle's front marker is inside (set by FrontTrigger)
  bool isBack = false;     // the vehicle's back marker is inside (set in the scene)
  kr::EventList onCourseEnded;  // passes whether the course's end was reached (here true)

  void OnStart() override;
  void OnFrame() override;

  float Timer() { return timer; }

 private:
  float timer = 0;
  kr::Ref<InGameUiRoot> ui_;
};

}  // namespace kickramp
