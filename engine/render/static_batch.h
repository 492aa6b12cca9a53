// Static batches: meshes of static renderers that share a material, transformed into world space
// and concatenated into one mesh, so they draw with one call. Each member keeps its index range and
// its bounds, so culling can still skip members and draw the visible runs.
#pragma once

#include <cstdint>
#include <vector>

#include "engine/core/math.h"
#include "engine/render/bounds.h"
#include "engine/render/mesh.h"

namespace kr {

struct BatchRange {
  std::uint32_t firstIndex = 0;
  std::uint32_t indexCount = 0;
  BoundingSphere bounds;  // world
};

// Appends `mesh` after `world` to `merged` (positions, normals through the normal matrix, indices
// shifted) and returns the range it occupies. `merged` bounds are updated.
BatchRange AppendTransformed(MeshData& merged, const MeshData& mesh, const Mat4& world);

// An order of `centres` in which neighbours in space are mostly neighbours in the list (sorted
// along the longest side of their extent), so culled members leave few gaps in a batch.
std::vector<std::size_t> SpatialOrder(const std::vector<Vec3>& centres);

}  // namespace kr
