// Image: a sprite (a PNG content file) or a generated shape (rounded rectangle, circle) stretched
// over the element's rectangle and tinted by its colour. Filled images show a part of themselves:
// a bar from one side, or a pie sweeping round (health bars, timers).
#pragma once

#include "engine/core/value.h"
#include "engine/ui/fill_geometry.h"
#include "engine/ui/graphic.h"

namespace kr {

enum class ImageType { Simple, Filled };
// The picture when no sprite is set. Rectangle draws a plain colour.
enum class ImageShape { Rectangle, RoundedRectangle, Circle };

class Image : public Graphic {
 public:
  AssetRef sprite;  // PNG; empty: the shape
  ImageShape shape = ImageShape::Rectangle;
  float cornerRadius = 16;  // reference units, RoundedRectangle
  ImageType type = ImageType::Simple;  // "imageType" in scene files, where "type" names the component
  FillMethod fillMethod = FillMethod::Horizontal;
  int fillOrigin = 0;       // see FillMethod
  bool fillClockwise = true;
  float fillAmount = 1;     // 0..1, Filled only

  void SetSprite(const AssetRef& s) { sprite = s; }
  void SetFillAmount(float f) { fillAmount = Clamp01(f); }

  void AppendQuads(const GraphicDraw& d, std::vector<OverlayQuad>& out) override;
};

}  // namespace kr
