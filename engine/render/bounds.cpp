/*
 * Culling and normal maths: an object's box becomes a world sphere that is never too small for it,
 * which a frustum's planes then test by signed distance.
 */
#include "engine/render/bounds.h"

#include <algorithm>
#include <cmath>

namespace kr {

BoundingSphere TransformBounds(Vec3 mn, Vec3 mx, const Mat4& world) {
  Vec3 c = (mn + mx) * 0.5f;
  float r = (mx - mn).Length() * 0.5f;
  auto axis = [&](int col) { return Vec3{world.m[col * 4], world.m[col * 4 + 1], world.m[col * 4 + 2]}.Length(); };
  float s = std::max({axis(0), axis(1), axis(2)});
  return {world.TransformPoint(c), r * s};
}

Mat4 NormalMatrix(const Mat4& world) {
  Mat4 inv = world.Inverse();
  Mat4 n;
  // Reading the inverse with row and column swapped is the transpose; the translation is not
  // copied.
  for (int r = 0; r < 3; ++r)
    for (int c = 0; c < 3; ++c) n.m[c * 4 + r] = inv.m[r * 4 + c];
  return n;
}

Frustum Frustum::FromViewProjection(const Mat4& vp) {
  // Row i of the matrix (column-major storage).
  auto row = [&](int i) { return Vec4{vp.m[i], vp.m[4 + i], vp.m[8 + i], vp.m[12 + i]}; };
  Vec4 r0 = row(0), r1 = row(1), r2 = row(2), r3 = row(3);
  auto add = [](Vec4 a, Vec4 b, float s) { return Vec4{a.x + s * b.x, a.y + s * b.y, a.z + s * b.z, a.w + s * b.w}; };
  Frustum f;
  // Clip space keeps -w <= x, so x + w >= 0, which is row 3 plus row 0 applied to the point.
  f.planes_[0] = add(r3, r0, 1);   // left
  f.planes_[1] = add(r3, r0, -1);  // right
  f.planes_[2] = add(r3, r1, 1);   // bottom
  f.planes_[3] = add(r3, r1, -1);  // top
  f.planes_[4] = add(r3, r2, 1);   // near
  f.planes_[5] = add(r3, r2, -1);  // far
  for (Vec4& p : f.planes_) {
    // Unit normals make the plane result a world distance, comparable with a radius; w is divided
    // too, so the plane stays put.
    float l = std::sqrt(p.x * p.x + p.y * p.y + p.z * p.z);
    if (l > 0) p = {p.x / l, p.y / l, p.z / l, p.w / l};
  }
  return f;
}

bool Frustum::Intersects(const BoundingSphere& s) const {
  for (const Vec4& p : planes_)
    if (p.x * s.centre.x + p.y * s.centre.y + p.z * s.centre.z + p.w < -s.radius) return false;
  return true;
}

}  // namespace kr
