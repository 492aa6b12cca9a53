// CameraRenderingScript: gives its object's Camera per-layer culling distances when it starts:
// layers 25 to 31 (small scenery and props, by the scenes' layer plan) are culled at 20, 30, 40,
// 50, 60, 100 and 120 m; every other layer draws out to the far clip plane.
#pragma once

#include <vector>

#include "engine/core/component.h"

namespace kickramp {

class CameraRenderingScript : public kr::Component {
 public:
  // The 32 distances in metres, 0 meaning the far clip plane.
  static std::vector<float> CullDistances();

  void OnStart() override;
};

}  // namespace kickramp
