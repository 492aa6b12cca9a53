/*
 * Supplies a triangle mesh from code or from the scene fields, building the latter lazily on the
 * first Mesh() call and keeping it until Rebuild.
 */
#include "engine/physics/mesh_collider.h"

#include "engine/core/registry.h"

namespace kr {

void MeshCollider::SetMesh(std::shared_ptr<const TriangleMesh> mesh) {
  mesh_ = std::move(mesh);
  // Passing null clears the flag, so Mesh() falls back to vertices and triangles.
  from_code_ = mesh_ != nullptr;
  ShapeChanged();
}

const std::shared_ptr<const TriangleMesh>& MeshCollider::Mesh() const {
  if (!mesh_ && !from_code_) {
    auto m = std::make_shared<TriangleMesh>();
    m->vertices = vertices;
    m->indices = triangles;
    mesh_ = std::move(m);
  }
  return mesh_;
}

void MeshCollider::Rebuild() {
  if (!from_code_) mesh_.reset();
  ShapeChanged();
}

Collider::Shape MeshCollider::GetShape() const {
  Shape s;
  s.kind = Shape::Kind::Mesh;
  s.mesh = Mesh();
  return s;
}

KR_REGISTER_COMPONENT(MeshCollider) {
  t.Base<Collider>();
  KR_FIELD(vertices);
  KR_FIELD(triangles);
  KR_OP(Rebuild);
}

}  // namespace kr
