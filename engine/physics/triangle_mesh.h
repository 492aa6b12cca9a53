// TriangleMesh: geometry of a static mesh collider. Shared between colliders (a course builder
// hands the same mesh to every copy of a piece); the physics world builds one search tree per mesh.
#pragma once

#include <vector>

#include "engine/core/math.h"

namespace kr {

struct TriangleMesh {
  std::vector<Vec3> vertices;  // local positions, metres
  std::vector<int> indices;    // three per triangle, into vertices
};

}  // namespace kr
