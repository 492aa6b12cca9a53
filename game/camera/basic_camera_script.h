// BasicCameraScript: a plain chase camera with fixed values (5 m behind, 2.4 m above, closing at 4
// per second) for scenes that need a camera on a target and nothing more. Placed after every OnFrame.
#pragma once

#include "engine/core/component.h"
#include "engine/core/ref.h"

namespace kr {
class Object;
}

namespace kickramp {

class BasicCameraScript : public kr::Component {
 public:
  kr::Ref<kr::Object> target;

  void OnLateFrame() override;
};

}  // namespace kickramp
