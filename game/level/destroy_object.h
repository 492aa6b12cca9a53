// DestroyObject: removes its object `time` game seconds after it starts (temporary effects).
#pragma once

#include "engine/core/component.h"

namespace kickramp {

class DestroyObject : public kr::Component {
 public:
  float time = 0;  // seconds of game time

  void OnStart() override;
};

}  // namespace kickramp
