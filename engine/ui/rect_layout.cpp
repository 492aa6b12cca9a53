/*
 * Computes element rectangles from anchors and pivot, and canvas scale from screen size, without
 * keeping any state.
 */
#include "engine/ui/rect_layout.h"

#include <cmath>

namespace kr {

Vec2 AnchorReference(const UiRect& parent, Vec2 anchorMin, Vec2 anchorMax, Vec2 pivot) {
  float x0 = parent.x + parent.w * anchorMin.x, x1 = parent.x + parent.w * anchorMax.x;
  float y0 = parent.y + parent.h * anchorMin.y, y1 = parent.y + parent.h * anchorMax.y;
  return {x0 + (x1 - x0) * pivot.x, y0 + (y1 - y0) * pivot.y};
}

RectPlacement PlaceRect(const UiRect& parent, Vec2 anchorMin, Vec2 anchorMax, Vec2 pivot, Vec2 anchoredPosition,
                        Vec2 sizeDelta) {
  // A 400-unit parent with anchors 0.25 and 0.75 spans 200; a delta of 20 makes the element 220
  // wide.
  float w = parent.w * (anchorMax.x - anchorMin.x) + sizeDelta.x;
  float h = parent.h * (anchorMax.y - anchorMin.y) + sizeDelta.y;
  RectPlacement p;
  p.rect = {-pivot.x * w, -pivot.y * h, w, h};
  p.position = AnchorReference(parent, anchorMin, anchorMax, pivot) + anchoredPosition;
  return p;
}

float CanvasScaleFactor(int screenW, int screenH, Vec2 reference, float match) {
  if (screenW <= 0 || screenH <= 0 || reference.x <= 0 || reference.y <= 0) return 1;
  float m = Clamp01(match);
  float lw = std::log2(float(screenW) / reference.x), lh = std::log2(float(screenH) / reference.y);
  // Blending logarithms treats ratios evenly: width ratio 1 and height ratio 4 at match 0.5 give
  // 2, not 2.5.
  return std::exp2(Lerp(lw, lh, m));
}

}  // namespace kr
