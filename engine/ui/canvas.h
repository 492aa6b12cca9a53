// Canvas: the root of an interface. It covers the whole screen and scales its 1920x1080 reference
// size (by default) to the window: pixels per unit follow the width at match 0, the height at
// match 1, a blend between (0.5 by default). Its object is placed so that the object transforms
// below it map reference units to screen pixels (origin bottom left, y up); code that reads the
// world position of an interface element gets screen pixels.
//
// Canvases draw in sortOrder (then in the order they became active); a canvas under another canvas
// is laid out as an ordinary element of it.
#pragma once

#include "engine/core/math.h"
#include "engine/ui/rect_layout.h"
#include "engine/ui/ui_component.h"

namespace kr {

class Canvas : public UiComponent {
 public:
  int sortOrder = 0;
  Vec2 referenceResolution{1920, 1080};
  float matchWidthOrHeight = 0.5f;

  Role UiRole() const override { return Role::Canvas; }
  float ScaleFactor() const { return scale_; }  // pixels per reference unit, as last laid out
  const UiRect& Rect() const { return rect_; }  // reference units, centred on the screen's middle
  // No canvas above it.
  bool IsRootCanvas() const;
  // Places the canvas over a screen of `width` x `height` pixels; true when its size or scale changed.
  bool LayoutOnScreen(int width, int height);

  void OnActivate() override;
  void OnDeactivate() override;

 private:
  float scale_ = 1;
  UiRect rect_;
  bool laid_ = false;
};

}  // namespace kr
