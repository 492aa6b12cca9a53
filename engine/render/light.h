// Light: the scene's directional light (sunlight). It shines along its object's +z. When several
// are active the renderer uses the first one activated.
#pragma once

#include "engine/core/component.h"
#include "engine/core/math.h"

namespace kr {

class Light : public Component {
 public:
  Color color = Color::White();
  float intensity = 1.0f;  // multiplies the colour
  bool shadows = true;     // casts shadows when the quality level has them

  Vec3 Direction() const;  // unit world direction the light travels

  void OnActivate() override;
  void OnDeactivate() override;
};

}  // namespace kr
