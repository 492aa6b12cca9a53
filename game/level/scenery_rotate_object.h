// RotateObject: spins its object at `RoteationSpeed` degrees per second of game time about its local
// y axis, or about its local z axis when `mb_ZAxis`. Also the showroom's turntable, which the
// showroom pauses by disabling this component.
#pragma once

#include "engine/core/component.h"

namespace kickramp {

class RotateObject : public kr::Component {
 public:
  float RoteationSpeed = 0;  // degrees per second
  bool mb_ZAxis = false;

  void OnFrame() override;
};

}  // namespace kickramp
