// Collider shapes: primitives at scale, triangle meshes (shared, bad input), run-time changes.
#include <gtest/gtest.h>

#include "engine/physics/capsule_collider.h"
#include "engine/physics/cylinder_collider.h"
#include "engine/physics/mesh_collider.h"
#include "engine/physics/raycast.h"
#include "engine/physics/sphere_collider.h"
#include "physics_fixture.h"

namespace kr::test {
namespace {

class ShapeTest : public PhysicsFixture {
 protected:
  // Height of the top of whatever sits below (x, z), by a ray from above.
  float TopAt(float x, float z) {
    // The ray covers y = 50 down to y = -50. A miss gives -1000, far from the heights expected
    // here, so a missing collider fails the comparison instead of passing as height 0.
    RaycastHit hit;
    return W().Raycast({x, 50, z}, {0, -1, 0}, 100, &hit) ? hit.point.y : -1000;
  }
};

TEST_F(ShapeTest, PrimitivesHaveTheirSizeTimesTheObjectScale) {
  struct Case {
    const char* name;
    float expectedTop;
  };
  Object* box = Make("Box", {0, 0, 0});
  // Size 2 times the y scale of 3 makes the box 6 high. It is centred on the object, so its top is
  // at 3.
  box->AddComponent<BoxCollider>()->SetSize({2, 2, 2});
  box->SetLocalScale({1, 3, 1});
  Object* sphere = Make("Sphere", {10, 0, 0});
  sphere->AddComponent<SphereCollider>()->SetRadius(1);
  sphere->SetLocalScale({2, 1, 1});  // the largest axis scales a sphere
  Object* capsule = Make("Capsule", {20, 0, 0});
  auto* cap = capsule->AddComponent<CapsuleCollider>();
  cap->SetRadius(0.5f);
  // The height counts the round ends too: 4 puts the top at 2, not at 2.5.
  cap->SetHeight(4);
  Object* cylinder = Make("Cylinder", {30, 0, 0});
  auto* cyl = cylinder->AddComponent<CylinderCollider>();
  cyl->SetRadius(1);
  cyl->SetHeight(1);
  cyl->SetDirection(0);  // lying along x: its top is its radius
  Object* offset = Make("Offset", {40, 0, 0});
  auto* off = offset->AddComponent<BoxCollider>();
  off->SetCenter({0, 5, 0});
  const Case cases[] = {{"Box", 3}, {"Sphere", 2}, {"Capsule", 2}, {"Cylinder", 1}, {"Offset", 5.5f}};
  float x = 0;
  // The objects stand 10 apart along x in the order of the table, so the two must be kept in step.
  for (const Case& c : cases) {
    EXPECT_NEAR(TopAt(x, 0), c.expectedTop, 0.02f) << c.name;
    x += 10;
  }
  // A changed size or scale applies to a placed collider.
  box->SetLocalScale({1, 1, 1});
  // The new scale gets one step before the query, while the new capsule height below is expected
  // to show in a ray cast straight after the setter.
  Steps(1);
  EXPECT_NEAR(TopAt(0, 0), 1, 0.02f);
  cap->SetHeight(6);
  EXPECT_NEAR(TopAt(20, 0), 3, 0.02f);
}

// Builds a square in the plane y = 0 with sides of 2 * half, made of two triangles that share the
// diagonal from corner 0 to corner 2. Both are wound so that their normals point up.
std::shared_ptr<TriangleMesh> Floor(float half) {
  auto m = std::make_shared<TriangleMesh>();
  m->vertices = {{-half, 0, -half}, {half, 0, -half}, {half, 0, half}, {-half, 0, half}};
  m->indices = {0, 2, 1, 0, 3, 2};
  return m;
}

TEST_F(ShapeTest, BodiesRestOnASharedTriangleMeshAtEachCopysPlace) {
  // Both colliders hold the same mesh, yet each must use its own object's place. The second piece
  // is at (20, 1, 0), so its box rests one unit higher, at 1.5.
  auto mesh = Floor(5);
  for (int i = 0; i < 2; ++i) {
    Object* piece = Make("Piece" + std::to_string(i), {float(i) * 20, float(i), 0});
    piece->AddComponent<MeshCollider>()->SetMesh(mesh);
  }
  RigidBody* a = BoxBody("A", {0, 3, 0}, {1, 1, 1});
  RigidBody* b = BoxBody("B", {20, 4, 0}, {1, 1, 1});
  Steps(150);
  EXPECT_NEAR(a->GetObject().Position().y, 0.5f, 0.05f);
  EXPECT_NEAR(b->GetObject().Position().y, 1.5f, 0.05f);
}

TEST_F(ShapeTest, MeshFromSceneFieldsAndBadMeshesReportTheObjectAndField) {
  struct Case {
    std::vector<int> triangles;
    const char* message;  // empty: valid
  };
  // One row breaks one rule: 5 indices are not a multiple of 3, index 7 exceeds the last vertex 3,
  // and an empty triangle list counts as an empty mesh even though four vertices are given.
  const Case cases[] = {
      {{0, 2, 1, 0, 3, 2}, ""},
      {{0, 2, 1, 0, 3}, "/Mesh: MeshCollider.triangles: 5 indices is not a whole number of triangles"},
      {{0, 2, 1, 0, 3, 7}, "/Mesh: MeshCollider.triangles: index 7 at position 5 is outside the 4 vertices"},
      {{}, "/Mesh: MeshCollider.vertices: the mesh is empty"},
  };
  for (const Case& c : cases) {
    // Drops the messages of the previous case, which could otherwise satisfy the check for this
    // one.
    E().Log().ClearRing();
    Object* o = Make("Mesh", {0, 0, 0});
    auto* m = o->AddComponent<MeshCollider>();
    // The fields are written directly, as scene data would be, so Rebuild has to be called to turn
    // them into a shape.
    m->vertices = Floor(5)->vertices;
    m->triangles = c.triangles;
    m->Rebuild();
    Steps(1);
    if (*c.message) {
      EXPECT_TRUE(E().Log().Contains(c.message)) << c.message;
      EXPECT_FALSE(m->InWorld() && W().ColliderCount() > 0) << c.message;
      EXPECT_EQ(m->triangles, c.triangles);  // the data stays as it was
    } else {
      // (1, 1) lies on the diagonal shared by the two triangles, so a gap along that edge would
      // let the ray through.
      EXPECT_NEAR(TopAt(1, 1), 0, 1e-3f);
      EXPECT_EQ(W().ColliderCount(), 1u);
    }
    // The step after Destroy lets the object leave the world before the next case, which reuses
    // its name and expects a collider count of exactly 1.
    E().Destroy(o);
    Steps(1);
  }
}

TEST_F(ShapeTest, SwitchingASolidColliderToATriggerLetsBodiesThrough) {
  BoxCollider* floor = Ground();
  auto* log = floor->GetObject().AddComponent<EventRecorder>();
  RigidBody* crate = BoxBody("Crate", {0, 0.5f, 0}, {1, 1, 1});
  Steps(20);
  EXPECT_NEAR(crate->GetObject().Position().y, 0.5f, 0.05f);
  // The crate is already at rest on the floor, so the change has to reach a contact that exists,
  // not just later ones.
  floor->SetTrigger(true);
  Steps(20);
  EXPECT_LT(crate->GetObject().Position().y, 0);
  EXPECT_EQ(log->Count("enter:Crate"), 1);
}

}  // namespace
}  // namespace kr::test
