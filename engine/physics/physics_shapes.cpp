// Collider shapes: each collider's Bullet shape at its object's scale; a triangle mesh shares one
// search tree between the colliders that use it and collides as its convex hull on a dynamic body.
#include <algorithm>
#include <cmath>
#include <memory>
#include <string>

#include "engine/core/registry.h"

#include "engine/physics/internal/world_impl.h"

namespace kr {

using namespace physics_internal;

namespace {

std::string TypeName(const Component& c) {
  const ComponentType* t = c.Type();
  return t ? t->name : std::string("Collider");
}

}  // namespace

// Builds the shape in a local holder and commits it to the record only on success; a failure
// clears the record's shape. The early return compares only scale and forDynamic, so a change of
// size, radius or mesh takes effect only once shapeValid has been cleared.
bool PhysicsWorld::Impl::BuildShape(ColliderRec& r, bool forDynamic) {
  Collider& c = *r.collider;
  const Object& o = c.GetObject();
  // Mirrored objects have negative scale; only the magnitude counts, so -2 builds the same shape
  // as 2.
  Vec3 s = Abs(o.LossyScale());
  if (r.shapeValid && r.shape.scale == s && r.shape.forDynamic == forDynamic) return true;
  Collider::Shape d = c.GetShape();
  ShapeHolder h;
  h.scale = s;
  h.forDynamic = forDynamic;
  // Logs once per run of failures: errorLogged stays set until a build succeeds, so repeated
  // attempts do not fill the log.
  auto fail = [&](const std::string& field, const std::string& why) {
    if (!r.errorLogged) LogError(o.Path() + ": " + TypeName(c) + "." + field + ": " + why + "; the collider takes no part in physics");
    r.errorLogged = true;
    r.shapeValid = false;
    r.shape = {};
    return false;
  };
  const float maxScale = std::max({s.x, s.y, s.z});
  auto across = [&](int axis) {  // the largest scale across an axis (the radius of a capsule or cylinder)
    return axis == 0 ? std::max(s.y, s.z) : axis == 1 ? std::max(s.x, s.z) : std::max(s.x, s.y);
  };
  auto along = [&](int axis) { return axis == 0 ? s.x : axis == 1 ? s.y : s.z; };
  switch (d.kind) {
    case Collider::Shape::Kind::Box: {
      Vec3 half = Scale(Abs(d.size), s) * 0.5f;
      // The floor keeps a flat box, such as one with a zero side, from having no thickness.
      half = {std::max(half.x, 0.001f), std::max(half.y, 0.001f), std::max(half.z, 0.001f)};
      h.owned = std::make_unique<btBoxShape>(ToBt(half));
      break;
    }
    case Collider::Shape::Kind::Sphere:
      // A sphere cannot be stretched, so the largest scale wins: radius 0.5 at scale (1, 2, 3)
      // becomes 1.5.
      h.owned = std::make_unique<btSphereShape>(std::max(0.001f, std::fabs(d.radius) * maxScale));
      break;
    case Collider::Shape::Kind::Capsule: {
      float radius = std::max(0.001f, std::fabs(d.radius) * across(d.axis));
      // The height includes both caps, while Bullet wants only the part between them. Height 2
      // with radius 0.5 leaves 1; height 0.8 would leave -0.2, so it becomes 0 and the capsule is
      // a sphere.
      float cylinder = std::max(0.0f, std::fabs(d.height) * along(d.axis) - 2 * radius);
      if (d.axis == 0) h.owned = std::make_unique<btCapsuleShapeX>(radius, cylinder);
      else if (d.axis == 2) h.owned = std::make_unique<btCapsuleShapeZ>(radius, cylinder);
      else h.owned = std::make_unique<btCapsuleShape>(radius, cylinder);
      break;
    }
    case Collider::Shape::Kind::Cylinder: {
      float radius = std::max(0.001f, std::fabs(d.radius) * across(d.axis));
      float half = std::max(0.001f, std::fabs(d.height) * along(d.axis) * 0.5f);
      if (d.axis == 0) h.owned = std::make_unique<btCylinderShapeX>(btVector3(half, radius, radius));
      else if (d.axis == 2) h.owned = std::make_unique<btCylinderShapeZ>(btVector3(radius, radius, half));
      else h.owned = std::make_unique<btCylinderShape>(btVector3(radius, half, radius));
      break;
    }
    case Collider::Shape::Kind::Mesh: {
      const TriangleMesh* m = d.mesh.get();
      if (!m || m->vertices.empty() || m->indices.empty()) return fail("vertices", "the mesh is empty");
      if (m->indices.size() % 3 != 0)
        return fail("triangles", std::to_string(m->indices.size()) + " indices is not a whole number of triangles");
      // Bullet follows these indices through raw pointers, so one outside the vertices would read
      // foreign memory. With 100 vertices, 0 to 99 pass.
      for (std::size_t i = 0; i < m->indices.size(); ++i)
        if (m->indices[i] < 0 || std::size_t(m->indices[i]) >= m->vertices.size())
          return fail("triangles", "index " + std::to_string(m->indices[i]) + " at position " + std::to_string(i) +
                                       " is outside the " + std::to_string(m->vertices.size()) + " vertices");
      if (forDynamic) {
        auto hull = std::make_unique<btConvexHullShape>();
        // Scale is baked into the points. Passing false puts off the bounds, which are then
        // computed once after the loop rather than for each point.
        for (const Vec3& v : m->vertices) hull->addPoint(ToBt(Scale(v, s)), false);
        hull->recalcLocalAabb();
        h.owned = std::move(hull);
        BodyRec* owner = r.partOf;
        if (owner && !owner->hullWarned) {
          owner->hullWarned = true;
          engine.Log().Warning("physics: " + o.Path() + ": a triangle mesh on a dynamic body collides as its convex hull");
        }
        break;
      }
      // The cache holds weak references, so a tree lives only as long as some collider's shape
      // uses it; after that lock gives null and the tree is built again.
      std::shared_ptr<MeshBvh> bvh = meshCache[m].lock();
      if (!bvh) {
        bvh = std::make_shared<MeshBvh>();
        // Bullet reads the mesh's own arrays without copying them, so the tree must keep the mesh
        // alive. Its vertices and indices must not be resized meanwhile.
        bvh->mesh = d.mesh;
        bvh->array = std::make_unique<btTriangleIndexVertexArray>(
            int(m->indices.size() / 3), const_cast<int*>(m->indices.data()), int(3 * sizeof(int)), int(m->vertices.size()),
            reinterpret_cast<btScalar*>(const_cast<Vec3*>(m->vertices.data())), int(sizeof(Vec3)));
        bvh->bvh = std::make_unique<btBvhTriangleMeshShape>(bvh->array.get(), true);
        meshCache[m] = bvh;
      }
      // Holding the tree here keeps it alive for both cases below: the shape is either the shared
      // tree itself or a thin scaled wrapper that points at it.
      h.mesh = bvh;
      if (s == Vec3::One()) {
        h.shape = bvh->bvh.get();
      } else {
        h.owned = std::make_unique<btScaledBvhTriangleMeshShape>(bvh->bvh.get(), ToBt(s));
      }
      break;
    }
    case Collider::Shape::Kind::None:
      return fail("shape", "no shape");
  }
  // Only an unscaled mesh has no owned shape; its pointer was already set to the shared tree.
  if (h.owned) h.shape = h.owned.get();
  r.shape = std::move(h);
  r.shapeValid = true;
  r.errorLogged = false;
  return true;
}

}  // namespace kr
