// Rotate: spins its object about its local x axis by 1 degree every frame (a rate per frame, not per
// second: the spin runs faster on a faster device and does not stop at time scale 0).
#pragma once

#include "engine/core/component.h"

namespace kickramp {

class Rotate : public kr::Component {
 public:
  static constexpr float kDegreesPerFrame = 1.0f;

  void OnFrame() override;
};

}  // namespace kickramp
