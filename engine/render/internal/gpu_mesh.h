// Internal to engine/render: a mesh as the GPU holds it, and the cache entry that pairs it with the
// CPU copy static batches are merged from. Included by the module's .cpp files only.
//
// Memory: a model part's CPU data lives once, in the renderer's model cache; a cache entry points at
// it. The GPU copy is made only for meshes drawn on their own (moving renderers, a static piece that
// left its batch): a static piece draws from its batch's merged buffer, which holds its own copy.
#pragma once

#include <algorithm>
#include <cstddef>
#include <vector>

#include "engine/render/gl_functions.h"
#include "engine/render/mesh.h"

namespace kr::render_internal {

struct GpuMesh {
  GLuint vao = 0, vbo = 0, ibo = 0;
  GLsizei indexCount = 0;
  GLenum indexType = GL_UNSIGNED_INT;  // GL_UNSIGNED_SHORT when every vertex index fits 16 bits
  std::size_t IndexBytes() const { return indexType == GL_UNSIGNED_SHORT ? 2 : 4; }
};

// A primitive shape or model part, built once per distinct parameter set and shared by every
// renderer using it. A model part's full level lists its levels of detail, itself first.
struct CachedMesh {
  MeshData own;                    // a primitive's data, built here
  const MeshData* part = nullptr;  // a model part's level, owned by the model cache
  // Uploaded on the first draw of its own (Renderer::Impl::GpuOf); vao 0 until then. Mutable: the
  // entry is shared through const references, and the upload changes nothing a reader sees.
  mutable GpuMesh gpu;
  std::vector<const CachedMesh*> lods;  // empty for primitives

  // Kept for static batches (merged again on a rebuild or a quality change) and for bounds.
  const MeshData& Data() const { return part ? *part : own; }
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
