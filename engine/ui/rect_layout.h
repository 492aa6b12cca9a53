// Rectangle layout arithmetic of the interface: anchors, pivot, anchored position and size delta
// relative to a parent rectangle, and the scale of a canvas on a screen. Pure functions; the
// RectTransform and Canvas components apply them.
//
// Space: reference units (a 1920x1080 canvas is 1920 units wide at any window size), x right,
// y up. A rectangle is given relative to its own pivot point: a 200x100 element with pivot
// (0.5, 0.5) spans x -100..100, y -50..50.
#pragma once

#include "engine/core/math.h"

namespace kr {

struct UiRect {
  float x = 0, y = 0;  // minimum corner
  float w = 0, h = 0;
  constexpr Vec2 Min() const { return {x, y}; }
  constexpr Vec2 Max() const { return {x + w, y + h}; }
  constexpr Vec2 Size() const { return {w, h}; }
  constexpr Vec2 Center() const { return {x + w * 0.5f, y + h * 0.5f}; }
  constexpr bool Contains(Vec2 p) const { return p.x >= x && p.x <= x + w && p.y >= y && p.y <= y + h; }
  constexpr bool operator==(const UiRect&) const = default;
};

struct RectPlacement {
  UiRect rect;    // the element's rectangle relative to its own pivot
  Vec2 position;  // where its pivot sits in the parent's space (relative to the parent's pivot)
};

// Unity-style anchoring. The anchors pick a sub-rectangle of the parent (fractions of its size);
// sizeDelta is the element's size minus that sub-rectangle's size; anchoredPosition is the pivot's
// offset from the point of the sub-rectangle that the pivot fractions name.
RectPlacement PlaceRect(const UiRect& parent, Vec2 anchorMin, Vec2 anchorMax, Vec2 pivot, Vec2 anchoredPosition,
                        Vec2 sizeDelta);

// The point in the parent's space that anchoredPosition (0, 0) puts the pivot on.
Vec2 AnchorReference(const UiRect& parent, Vec2 anchorMin, Vec2 anchorMax, Vec2 pivot);

// Pixels per reference unit for a canvas of `reference` size on a `screenW` x `screenH` screen:
// the width ratio at match 0, the height ratio at match 1, their geometric blend between.
float CanvasScaleFactor(int screenW, int screenH, Vec2 reference, float match);

}  // namespace kr
