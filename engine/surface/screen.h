// Screen: the size of the drawing surface and the 2D overlay drawn over every camera.
// Installed in every run, with or without a window, so interface layout and hit testing work
// headless too. The window updates the size on resize; engine/ui fills the overlay in its
// EndFrame, engine/render draws it in its EndFrame (render is installed after ui).
//
// Reserved edges: a layer drawn above the interface (the banner ads) may claim bands along the
// screen's edges; the interface lays its canvases out in what remains, so nothing of it lies under
// that layer. The layer installs `reservedEdges`, which answers for the current screen size.
#pragma once

#include <functional>

#include "engine/core/service.h"
#include "engine/surface/overlay.h"

namespace kr {

// Bands along the screen's edges, in pixels measured inwards from each edge.
struct ScreenInsets {
  float left = 0, top = 0, right = 0, bottom = 0;
  bool Empty() const { return left <= 0 && top <= 0 && right <= 0 && bottom <= 0; }
  bool operator==(const ScreenInsets&) const = default;
};

class ScreenInfo : public Service {
 public:
  int width = 1280;   // pixels
  int height = 720;   // pixels
  OverlayList overlay;
  // Set by the layer that claims edges; unset: nothing is reserved.
  std::function<ScreenInsets(int width, int height)> reservedEdges;
  // The display's cut-outs and rounded corners (a phone's; on a desktop from the settings
  // ui.safe_area_left, _right, _top, _bottom, pixels); the interface keeps clear of them too.
  ScreenInsets safeArea;

  // Per edge, the wider of the claimed band and the safe area.
  ScreenInsets ReservedEdges() const {
    ScreenInsets e = reservedEdges ? reservedEdges(width, height) : ScreenInsets{};
    e.left = e.left > safeArea.left ? e.left : safeArea.left;
    e.right = e.right > safeArea.right ? e.right : safeArea.right;
    e.top = e.top > safeArea.top ? e.top : safeArea.top;
    e.bottom = e.bottom > safeArea.bottom ? e.bottom : safeArea.bottom;
    return e;
  }
};

}  // namespace kr
