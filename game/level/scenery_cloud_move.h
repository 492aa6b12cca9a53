// CloudMove: a cloud that drifts for ever along its own left direction (its local -x) at `Speed`
// metres per second of game time.
#pragma once

#include "engine/core/component.h"

namespace kickramp {

class CloudMove : public kr::Component {
 public:
  float Speed = 0;  // metres per second

  void OnFrame() override;
};

}  // namespace kickramp
