// Canvas: the root of an interface. It covers the whole screen and scales its 1920x1080 reference
// size (by default) to the window: pixels per unit follow the width at match 0, the height at
// match 1, a blend between (0.5 by default). Its object is placed so that the object transforms
// below it map reference units to screen pixels (origin bottom left, y up); code that reads the
// world position of an interface element gets screen pixels.
//
// Edges reserved by a layer above the interface (ScreenInfo::ReservedEdges, the banner ads) are
// kept clear: the canvas covers the rest of the screen, scaled for that area and, while anything
// is reserved, small enough that at least `minimumSize` reference units remain across and up, so
// a page built for the reference size fits beside a banner at any aspect ratio. A canvas with
// `coverReservedEdges` (a loading cover, a full-screen ad page) covers the whole screen regardless.
//
// Canvases draw in sortOrder (then in the order they became active); a canvas under another canvas
// is laid out as an ordinary element of it.
#pragma once

#include "engine/core/math.h"
#include "engine/surface/screen.h"
#include "engine/ui/rect_layout.h"
#include "engine/ui/ui_component.h"

namespace kr {

class Canvas : public UiComponent {
 public:
  int sortOrder = 0;
  Vec2 referenceResolution{1920, 1080};
  float matchWidthOrHeight = 0.5f;
  bool coverReservedEdges = false;
  Vec2 minimumSize{1280, 860};

  Role UiRole() const override { return Role::Canvas; }
  float ScaleFactor() const { return scale_; }  // pixels per reference unit, as last laid out
  // Reference units, centred on the middle of the area the canvas covers.
  const UiRect& Rect() const { return rect_; }
  // No canvas above it.
  bool IsRootCanvas() const;
  // Places the canvas over a screen of `width` x `height` pixels less the `reserved` edges; true
  // when its size or scale changed.
  bool LayoutOnScreen(int width, int height, const ScreenInsets& reserved = {});

  void OnActivate() override;
  void OnDeactivate() override;

 private:
  float scale_ = 1;
  UiRect rect_;
  bool laid_ = false;
};

}  // namespace kr
