// StartupScene: the first scene's stand-in until the advertising start-up takes the first scene
// over: it opens scene number 1 (the menu) after `delay` game seconds.
#pragma once

#include "engine/core/component.h"

namespace kickramp {

class StartupScene : public kr::Component {
 public:
  float delay = 1.5f;  // seconds

  void OnStart() override;
  void OpenMenu();
};

}  // namespace kickramp
