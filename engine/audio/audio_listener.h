// AudioListener: marks the ears of the scene (usually on the camera). Sounds played at a world
// position are attenuated and panned relative to it. The most recently activated listener is the
// one in use. The master volume lives on the AudioService, not here.
#pragma once

#include "engine/core/component.h"

namespace kr {

class AudioListener : public Component {
 public:
  void OnActivate() override;
  void OnDeactivate() override;
};

}  // namespace kr
