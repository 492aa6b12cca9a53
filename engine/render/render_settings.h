// RenderSettings: the scene-wide look: ambient colours, the sky and fog. One per scene; when
// several are active the renderer uses the first one activated, and with none the defaults below.
#pragma once

#include "engine/core/component.h"
#include "engine/core/math.h"
#include "engine/core/value.h"

namespace kr {

class RenderSettings : public Component {
 public:
  // Ambient light from above, from the horizon and from below (blended by surface normal).
  Color ambientSkyColor{0.52f, 0.58f, 0.68f, 1};
  Color ambientEquatorColor{0.38f, 0.40f, 0.42f, 1};
  Color ambientGroundColor{0.22f, 0.21f, 0.19f, 1};
  // Sky gradient, used when there is no sky material.
  Color skyTopColor{0.22f, 0.42f, 0.78f, 1};
  Color skyHorizonColor{0.72f, 0.80f, 0.90f, 1};
  Color skyBottomColor{0.32f, 0.32f, 0.34f, 1};
  // Sky material: a panorama PNG (equirectangular, top row straight up). Empty: the gradient.
  AssetRef skyMaterial;
  // The gradient sky's sun, drawn where the main light comes from: angular radius in degrees (0:
  // no disc) and colour; its glow spreads over the sky around it.
  float sunSize = 0.0f;
  Color sunColor{1.0f, 0.95f, 0.8f, 1};
  // Drifting clouds over the gradient sky: 0 clear to 1 overcast; drawn from render quality 2.
  float cloudCover = 0.0f;
  Color cloudColor{1, 1, 1, 1};
  bool fog = false;
  Color fogColor{0.72f, 0.80f, 0.90f, 1};
  float fogStart = 50.0f;  // metres from the camera where fog begins
  float fogEnd = 300.0f;   // metres where it is complete

  void SetSkyMaterial(AssetRef panorama) { skyMaterial = std::move(panorama); }
  void SetAmbientColors(Color sky, Color equator, Color ground) {
    ambientSkyColor = sky;
    ambientEquatorColor = equator;
    ambientGroundColor = ground;
  }

  void OnActivate() override;
  void OnDeactivate() override;
};

}  // namespace kr
