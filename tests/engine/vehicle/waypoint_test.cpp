// The waypoint mover: speed along the route, once or looping, stopping, and the kinematic body it drives.
#include <gtest/gtest.h>

#include "../physics/physics_fixture.h"
#include "engine/vehicle/waypoint_mover.h"

namespace kr::test {
namespace {

class WaypointTest : public PhysicsFixture {
 protected:
  // A route object with points at (0,0,10), (10,0,10) and (10,0,0); the mover starts at the origin.
  WaypointMover* Mover(float speed, bool loop, Object* self = nullptr) {
    Object* route = Make("Route", {});
    for (Vec3 p : {Vec3{0, 0, 10}, Vec3{10, 0, 10}, Vec3{10, 0, 0}}) Make("P", p, route);
    if (!self) self = Make("Traffic", {0, 0, 0});
    auto* m = self->AddComponent<WaypointMover>();
    m->route = route;
    m->speed = speed;
    m->loop = loop;
    return m;
  }
  Vec3 At(const WaypointMover* m) const { return m->GetObject().Position(); }
};

TEST_F(WaypointTest, MovesAtItsSpeedAroundCornersAndFacesWhereItGoes) {
  WaypointMover* m = Mover(10, false);
  Steps(1);  // starts
  Steps(60);  // 1.2 s: 12 m, round the first corner
  EXPECT_NEAR(At(m).x, 2, 0.25f);
  EXPECT_NEAR(At(m).z, 10, 1e-3f);
  EXPECT_NEAR(m->GetObject().Forward().x, 1, 1e-3f);  // heading along +x now
  EXPECT_EQ(m->TargetIndex(), 1);
}

TEST_F(WaypointTest, OnceStopsAtTheLastPointAndLoopGoesRound) {
  for (bool loop : {false, true}) {
    WaypointMover* m = Mover(20, loop);
    Steps(76);  // 1.5 s: 30 m, the route's length, plus a step
    if (!loop) {
      EXPECT_FALSE(m->IsMoving());
      EXPECT_NEAR(Distance(At(m), {10, 0, 0}), 0, 1e-3f);
      Steps(20);
      EXPECT_NEAR(Distance(At(m), {10, 0, 0}), 0, 1e-3f);
    } else {
      Steps(20);  // 0.4 s more: on the way back to the first point
      EXPECT_TRUE(m->IsMoving());
      EXPECT_EQ(m->TargetIndex(), 0);
      EXPECT_GT(Distance(At(m), {10, 0, 0}), 7);
    }
    E().Destroy(&m->GetObject());
    E().Destroy(m->route.Get());
    Steps(1);
  }
}

TEST_F(WaypointTest, StopHoldsAndPlayResumes) {
  WaypointMover* m = Mover(10, true);
  Steps(11);
  m->Stop();
  const Vec3 held = At(m);
  Steps(20);
  EXPECT_EQ(At(m), held);
  m->Play();
  Steps(10);
  EXPECT_NEAR(Distance(At(m), held), 2, 0.05f);
}

TEST_F(WaypointTest, ItsKinematicBodyShovesWhatItMeetsAndAWreckIsLeftAlone) {
  BoxCollider* shell = Box("Traffic", {0, 0, 0}, {2, 1, 2});
  auto* body = shell->GetObject().AddComponent<RigidBody>();
  body->SetKinematic(true);
  WaypointMover* m = Mover(10, false, &shell->GetObject());
  RigidBody* crate = BoxBody("Crate", {0, 0, 4}, {1, 1, 1}, 50);
  crate->SetUseGravity(false);
  Steps(40);
  EXPECT_GT(crate->Velocity().z, 5);  // shoved ahead at about the route speed
  body->SetKinematic(false);          // hit: a wreck now
  body->SetUseGravity(false);
  body->SetVelocity({0, 3, 0});
  const Vec3 at = At(m);
  Steps(10);
  EXPECT_NEAR(At(m).y - at.y, 0.6f, 0.05f);  // the simulation moves it, not the route
  EXPECT_NEAR(At(m).z, at.z, 0.3f);
}

}  // namespace
}  // namespace kr::test
