// Internal to engine/render: a mesh as the GPU holds it, and the cache entry that pairs it with the
// CPU copy static batches are merged from. Included by the module's .cpp files only.
#pragma once

#include <algorithm>
#include <vector>

#include "engine/render/gl_functions.h"
#include "engine/render/mesh.h"

namespace kr::render_internal {

struct GpuMesh {
  GLuint vao = 0, vbo = 0, ibo = 0;
  GLsizei indexCount = 0;
};

// A primitive shape or model part, built once per distinct parameter set and shared by every
// renderer using it. A model part's full level lists its levels of detail, itself first.
struct CachedMesh {
  MeshData data;  // kept for static batches
  GpuMesh gpu;
  std::vector<const CachedMesh*> lods;  // empty for primitives
};

// `m` at level `lod` when it has levels, else `m`.
inline const CachedMesh& AtLod(const CachedMesh& m, int lod) {
  return m.lods.empty() ? m : *m.lods[std::size_t(std::clamp(lod, 0, int(m.lods.size()) - 1))];
}

// The level of detail a moving model part takes: by how large its bounds look from the camera.
inline int LodForSize(float radius, float distance) {
  if (distance <= 0) return 0;
  const float r = radius / distance;
  return r > 0.04f ? 0 : r > 0.015f ? 1 : 2;
}

// The level static model parts are batched at, by render quality.
inline int LodForQuality(int level) { return level >= 3 ? 0 : level >= 1 ? 1 : 2; }

}  // namespace kr::render_internal
