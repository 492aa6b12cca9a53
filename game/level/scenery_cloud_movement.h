// CloudMovement: a cloud that glides from where it starts to local x = `mf_Moveto` over `mf_Time`
// seconds of game time, linearly, then jumps back and glides again, for as long as it lives.
#pragma once

#include "engine/core/component.h"

namespace kickramp {

class CloudMovement : public kr::Component {
 public:
  float mf_Time = 0;    // seconds of one glide
  float mf_Moveto = 0;  // local x, metres, where each glide ends

  void OnStart() override;
};

}  // namespace kickramp
