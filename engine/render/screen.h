// Screen: the size of the drawing surface and the 2D overlay drawn over every camera.
// Installed in every run, with or without a window, so interface layout and hit testing work
// headless too. The window updates the size on resize; engine/ui fills the overlay in its
// EndFrame, engine/render draws it in its EndFrame (render is installed after ui).
#pragma once

#include "engine/core/service.h"
#include "engine/render/overlay.h"

namespace kr {

class ScreenInfo : public Service {
 public:
  int width = 1280;   // pixels
  int height = 720;   // pixels
  OverlayList overlay;
};

}  // namespace kr
