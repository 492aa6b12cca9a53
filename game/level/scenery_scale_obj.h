// ScaleObj: pops its object in when it starts: from (`_xx`, `_yy`) on x and y (z as it is) to the
// scale it has, over `_time` seconds after `_delay` seconds of game time, with the easing and loop
// kind set in the scene.
#pragma once

#include "engine/core/component.h"
#include "engine/tween/ease.h"
#include "engine/tween/tween_params.h"

namespace kickramp {

class ScaleObj : public kr::Component {
 public:
  float _xx = 0;
  float _yy = 0;
  float _time = 0;   // seconds
  float _delay = 0;  // seconds
  kr::Ease _easetype = kr::kDefaultEase;
  kr::LoopMode _looptype = kr::LoopMode::None;

  void OnStart() override;
};

}  // namespace kickramp
