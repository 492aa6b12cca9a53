// Bounds and view frustums for culling. World bounding spheres are cheap to test and good enough
// for course pieces; a frustum is the six planes of a view-projection matrix.
#pragma once

#include "engine/core/math.h"

namespace kr {

struct BoundingSphere {
  Vec3 centre;
  float radius = 0;
};

// The sphere around an object-space box after `world` (its largest axis scale widens the radius).
BoundingSphere TransformBounds(Vec3 boundsMin, Vec3 boundsMax, const Mat4& world);

// The matrix that takes normals through `world`: the inverse transpose of its 3x3 part, so
// normals stay perpendicular under non-uniform scale. Apply with TransformVector, then normalise.
Mat4 NormalMatrix(const Mat4& world);

class Frustum {
 public:
  // Planes of an OpenGL clip space (-w..w on every axis) taken back to world space.
  static Frustum FromViewProjection(const Mat4& viewProjection);
  bool Intersects(const BoundingSphere& s) const;

 private:
  Vec4 planes_[6];  // (a, b, c, d) with a unit normal pointing inside
};

}  // namespace kr
