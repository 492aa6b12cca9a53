// CourseCameraPoints: lays out the intro fly-through of a built course as the children of its own
// object (the scene's "LevelCameraPoints", which InitialCameraMovement flies its camera through).
//
// When it is created, after the course builder placed the checkpoints, it adds one point high above
// and behind each checkpoint, from the last back to the second, and ends on `mv_RestOffset` from
// the start (checkpoint 0), where the intro camera rests behind the waiting vehicle. The camera so
// sweeps back over the whole course and lands behind the player's vehicle. Points are named
// "Point 0", "Point 1", ... in flying order. A course with only its start gives the single resting
// point, and so no flight. Heights and distances are in metres.
#pragma once

#include "engine/core/component.h"
#include "engine/core/math.h"

namespace kickramp {

class CourseCameraPoints : public kr::Component {
 public:
  float mf_Height = 18;                    // above each checkpoint
  float mf_Back = 24;                      // behind it, along the checkpoint's own backward direction
  kr::Vec3 mv_RestOffset = {0, 4, -9};     // the last point, from the start, in world axes

  void OnCreate() override;
};

}  // namespace kickramp
