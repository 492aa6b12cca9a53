// MeshCollider: a static triangle mesh (course pieces: loops, ramps, curved road).
//
// The mesh comes from code (SetMesh, shared between copies of a piece) or from the scene file's
// `vertices` and `triangles` lists. Triangle meshes are for static colliders and kinematic bodies;
// on a dynamic body the convex hull of the vertices is used instead (logged once). As a trigger, a
// mesh reports overlaps with its surface only, not with a body wholly inside it.
//
// A mesh whose indices are not a multiple of three or point past the vertices is reported with the
// object and field and takes no part in physics; the data is kept as it is.
#pragma once

#include <memory>
#include <vector>

#include "engine/physics/collider.h"
#include "engine/physics/triangle_mesh.h"

namespace kr {

class MeshCollider : public Collider {
 public:
  // Scene-file form of the mesh. After changing these at run time, call Rebuild().
  std::vector<Vec3> vertices;
  std::vector<int> triangles;

  // Shares `mesh` (which must not change afterwards); replaces the vertices/triangles form.
  void SetMesh(std::shared_ptr<const TriangleMesh> mesh);
  const std::shared_ptr<const TriangleMesh>& Mesh() const;
  void Rebuild();
  Shape GetShape() const override;

 private:
  mutable std::shared_ptr<const TriangleMesh> mesh_;
  bool from_code_ = false;
};

}  // namespace kr
