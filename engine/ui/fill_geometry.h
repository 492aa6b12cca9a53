// The visible part of a filled image: a bar that grows from one side, or a pie that sweeps round
// from one edge. Pure geometry; Image turns the pieces into overlay quads.
#pragma once

#include <vector>

#include "engine/core/math.h"
#include "engine/ui/rect_layout.h"

namespace kr {

enum class FillMethod {
  Horizontal,  // origin 0 left, 1 right
  Vertical,    // origin 0 bottom, 1 top
  Radial360,   // origin 0 bottom, 1 right, 2 top, 3 left; sweeps round the centre
};

// A convex piece: four corners (a triangle repeats its last corner) with the texture coordinates
// they have in the whole image (0..1, v down as in the texture).
struct FillPiece {
  Vec2 p[4];
  Vec2 uv[4];
};

// The pieces of `rect` (any local space, y up) shown at fill `amount` (clamped to 0..1). Radial
// fills measure the angle as if the image were square, so a quarter of the amount is a quarter of
// the turn on any shape. Nothing for amount 0; the whole rectangle for 1.
std::vector<FillPiece> FillGeometry(const UiRect& rect, FillMethod method, int origin, bool clockwise, float amount);

// The whole rectangle as one piece.
FillPiece FullPiece(const UiRect& rect);

}  // namespace kr
