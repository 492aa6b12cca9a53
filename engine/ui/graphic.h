// Graphic: an element that draws (Image, RawImage, Text). It has a colour (multiplied into what
// it draws; alpha included) and may be a raycast target: the pointer hits the topmost raycast
// target under it. A disabled graphic neither draws nor is hit.
#pragma once

#include <vector>

#include "engine/core/math.h"
#include "engine/surface/overlay.h"
#include "engine/ui/rect_layout.h"
#include "engine/ui/ui_component.h"

namespace kr {

class UiService;

// What a graphic needs to draw itself in one frame.
struct GraphicDraw {
  UiService* ui = nullptr;
  const Mat4* world = nullptr;  // element space (reference units) to screen pixels, y up
  UiRect rect;                  // the element's rectangle
  Color multiply;               // the control's colour tint times the groups' alpha
  float canvasScale = 1;        // pixels per reference unit
  int screenHeight = 0;         // turns y up into the overlay's y down
  float clip[4] = {0, 0, -1, -1};

  // A quad from corners in element space: top left, top right, bottom right, bottom left.
  OverlayQuad Quad(const Vec2 local[4], const Vec2 uv[4], Color c, const TexturePtr& texture) const;
};

class Graphic : public UiComponent {
 public:
  Color color = Color::White();
  bool raycastTarget = true;

  Role UiRole() const override { return Role::Graphic; }
  void SetAlpha(float a) { color.a = a; }
  // The colour state of the control this graphic shows (pressed, highlighted, disabled).
  Color Tint() const { return tint_; }
  void SetTint(Color c) { tint_ = c; }

  virtual void AppendQuads(const GraphicDraw& d, std::vector<OverlayQuad>& out) = 0;

 private:
  Color tint_ = Color::White();
};

}  // namespace kr
