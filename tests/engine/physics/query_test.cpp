// Ray casts and layers.
#include <gtest/gtest.h>

#include "engine/physics/raycast.h"
#include "physics_fixture.h"

namespace kr::test {
namespace {

class QueryTest : public PhysicsFixture {};

TEST_F(QueryTest, RaycastReportsPointNormalDistanceAndCollider) {
  // The ground has no rigid body and its top lies at y = 0, so a ray from y = 10 straight down
  // travels 10 and reports a collider with a null rigidBody.
  BoxCollider* ground = Ground();
  RaycastHit hit;
  ASSERT_TRUE(W().Raycast({2, 10, 3}, {0, -1, 0}, 100, &hit));
  EXPECT_NEAR(hit.point.x, 2, 1e-4f);
  EXPECT_NEAR(hit.point.y, 0, 1e-3f);
  EXPECT_NEAR(hit.point.z, 3, 1e-4f);
  EXPECT_NEAR(hit.normal.y, 1, 1e-4f);
  EXPECT_NEAR(hit.distance, 10, 1e-3f);
  EXPECT_EQ(hit.collider, ground);
  EXPECT_EQ(hit.rigidBody, nullptr);
}

TEST_F(QueryTest, RaycastMissesBeyondItsLengthAndAwayFromEverything) {
  Ground();
  // The ground is 10 below the start, so a length of 9.5 ends half a unit short. The other rays
  // point away from it, have no direction, or have no length, and each of these counts as a miss.
  EXPECT_FALSE(W().Raycast({0, 10, 0}, {0, -1, 0}, 9.5f));
  EXPECT_FALSE(W().Raycast({0, 10, 0}, {0, 1, 0}, 100));
  EXPECT_FALSE(W().Raycast({0, 10, 0}, {0, 0, 0}, 100));
  EXPECT_FALSE(W().Raycast({0, 10, 0}, {0, -1, 0}, 0));
}

TEST_F(QueryTest, RaycastFindsTheCompoundPartItHitsAndSkipsWhatItIsTold) {
  Ground();
  Object* car = Make("Car", {0, 5, 0});
  auto* body = car->AddComponent<RigidBody>();
  body->SetKinematic(true);
  BoxCollider* front = Box("Front", {0, 5, 2}, {1, 1, 1}, false, car);
  BoxCollider* rear = Box("Rear", {0, 5, -2}, {1, 1, 1}, false, car);
  BoxCollider* zone = Box("Zone", {0, 7, 2}, {2, 1, 2}, true);
  RaycastHit hit;
  ASSERT_TRUE(W().Raycast({0, 10, 2}, {0, -1, 0}, 20, &hit));
  EXPECT_EQ(hit.collider, front);  // the trigger above it is skipped
  EXPECT_EQ(hit.rigidBody, body);
  ASSERT_TRUE(W().Raycast({0, 10, -2}, {0, -1, 0}, 20, &hit));
  EXPECT_EQ(hit.collider, rear);
  RaycastOptions withTriggers;
  withTriggers.hitTriggers = true;
  ASSERT_TRUE(W().Raycast({0, 10, 2}, {0, -1, 0}, 20, &hit, withTriggers));
  EXPECT_EQ(hit.collider, zone);
  RaycastOptions passThrough;
  // Ignoring the body drops the collider attached to it from the query. Triggers are off again in
  // these options, so the ray passes both Zone and Front and ends on the ground.
  passThrough.ignore = body;
  ASSERT_TRUE(W().Raycast({0, 10, 2}, {0, -1, 0}, 20, &hit, passThrough));
  EXPECT_EQ(hit.collider->Name(), "Ground");
}

TEST_F(QueryTest, LayerMaskAndLayerCollisionFilterRaysAndPairs) {
  Ground();
  BoxCollider* ghost = Box("Ghost", {0, 5, 0}, {1, 1, 1});
  ghost->GetObject().SetLayer(3);
  ghost->GetObject().AddComponent<RigidBody>();
  RaycastOptions notLayer3;
  // Clears bit 3 (value 8) and leaves the other 31 bits set, so only layer 3 is invisible to the
  // ray.
  notLayer3.layerMask = ~(1u << 3);
  RaycastHit hit;
  ASSERT_TRUE(W().Raycast({0, 10, 0}, {0, -1, 0}, 20, &hit, notLayer3));
  EXPECT_EQ(hit.collider->Name(), "Ground");
  ASSERT_TRUE(W().Raycast({0, 10, 0}, {0, -1, 0}, 20, &hit));
  EXPECT_EQ(hit.collider, ghost);

  // The pair is symmetric: it is set as (3, 0) and read back as (0, 3). Layer 3 against itself
  // keeps its own entry.
  W().SetLayerCollision(3, 0, false);
  EXPECT_FALSE(W().LayersCollide(0, 3));
  EXPECT_TRUE(W().LayersCollide(3, 3));
  Steps(100);
  EXPECT_LT(ghost->GetObject().Position().y, -2);  // fell through the ground
  W().SetLayerCollision(3, 0, true);
  ghost->GetObject().SetPosition({0, 2, 0});
  // The body has been falling for 100 steps, so its speed is cleared along with the move. The unit
  // box then settles with its centre half a unit above the ground.
  ghost->GetObject().GetComponent<RigidBody>()->SetVelocity({});
  Steps(100);
  EXPECT_NEAR(ghost->GetObject().Position().y, 0.5f, 0.05f);
}

}  // namespace
}  // namespace kr::test
