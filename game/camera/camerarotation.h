// camerarotation: a menu camera that spins slowly on its own (0.02 degrees per frame about its
// local vertical axis) and answers the pointer: the primary button rotates about the vertical axis
// through the camera, the secondary pans in its own axes, the middle one moves it along its forward
// direction. The amount is the pointer's offset from where the button went down, in viewport units
// (the screen's width and height are 1), times the speed, each frame: the origin stays put during a
// drag, so holding the pointer away from it keeps the camera moving.
#pragma once

#include "engine/core/component.h"
#include "engine/core/math.h"

namespace kickramp {

class camerarotation : public kr::Component {
 public:
  static constexpr float kIdleSpin = 0.02f;  // degrees per frame

  float turnSpeed = 4.0f;  // degrees per frame per viewport unit
  float panSpeed = 4.0f;   // metres per frame per viewport unit
  float zoomSpeed = 4.0f;  // metres per frame per viewport unit
  kr::Vec2 mouseOrigin;    // pixels, where the last button went down
  bool isRotating = false;
  bool isPanning = false;
  bool isZooming = false;

  void OnFrame() override;
};

}  // namespace kickramp
