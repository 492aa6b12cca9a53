#include "engine/ui/fill_geometry.h"

#include <algorithm>
#include <cmath>

namespace kr {

namespace {

// Normalised point (0..1, y up) to the rectangle and to texture coordinates (v down).
void Put(const UiRect& r, Vec2 n, Vec2& p, Vec2& uv) {
  p = {r.x + n.x * r.w, r.y + n.y * r.h};
  uv = {n.x, 1 - n.y};
}

FillPiece Box(const UiRect& r, float x0, float y0, float x1, float y1) {
  // Corners in overlay order: top left, top right, bottom right, bottom left.
  FillPiece f;
  Put(r, {x0, y1}, f.p[0], f.uv[0]);
  Put(r, {x1, y1}, f.p[1], f.uv[1]);
  Put(r, {x1, y0}, f.p[2], f.uv[2]);
  Put(r, {x0, y0}, f.p[3], f.uv[3]);
  return f;
}

// Where a ray from the centre of the unit square at `deg` leaves it.
Vec2 Edge(float deg) {
  float a = deg * kDeg2Rad, c = std::cos(a), s = std::sin(a);
  float t = 0.5f / std::max(std::fabs(c), std::fabs(s));
  return {0.5f + c * t, 0.5f + s * t};
}

}  // namespace

FillPiece FullPiece(const UiRect& rect) { return Box(rect, 0, 0, 1, 1); }

std::vector<FillPiece> FillGeometry(const UiRect& rect, FillMethod method, int origin, bool clockwise, float amount) {
  float a = Clamp01(amount);
  std::vector<FillPiece> out;
  if (a <= 0) return out;
  switch (method) {
    case FillMethod::Horizontal:
      out.push_back(origin == 1 ? Box(rect, 1 - a, 0, 1, 1) : Box(rect, 0, 0, a, 1));
      return out;
    case FillMethod::Vertical:
      out.push_back(origin == 1 ? Box(rect, 0, 1 - a, 1, 1) : Box(rect, 0, 0, 1, a));
      return out;
    case FillMethod::Radial360:
      break;
  }
  if (a >= 1) {
    out.push_back(FullPiece(rect));
    return out;
  }
  static constexpr float kStart[4] = {-90, 0, 90, 180};  // bottom, right, top, left
  float start = kStart[std::clamp(origin, 0, 3)];
  float dir = clockwise ? -1.0f : 1.0f;  // y up: clockwise turns towards negative angles
  float sweep = 360 * a;
  // Break the sweep where it passes a corner of the square (45 + 90k degrees), so that each
  // piece's outer edge is straight and the triangles are exact.
  std::vector<float> cuts{0};
  for (int k = -8; k <= 8; ++k) {
    float corner = 45 + 90.0f * float(k);
    float along = (corner - start) * dir;
    if (along > 1e-4f && along < sweep - 1e-4f) cuts.push_back(along);
  }
  cuts.push_back(sweep);
  std::sort(cuts.begin(), cuts.end());
  const Vec2 c{0.5f, 0.5f};
  for (std::size_t i = 0; i + 1 < cuts.size(); ++i) {
    Vec2 e0 = Edge(start + dir * cuts[i]), e1 = Edge(start + dir * cuts[i + 1]);
    FillPiece f;
    Put(rect, c, f.p[0], f.uv[0]);
    Put(rect, e0, f.p[1], f.uv[1]);
    Put(rect, e1, f.p[2], f.uv[2]);
    f.p[3] = f.p[2];
    f.uv[3] = f.uv[2];
    out.push_back(f);
  }
  return out;
}

}  // namespace kr
