// Rigid bodies: simulation and pose sync, kinematic switching, forces, freezing, centre of mass.
#include <gtest/gtest.h>

#include "physics_fixture.h"

namespace kr::test {
namespace {

class BodyTest : public PhysicsFixture {};

// The ground's top is at y = 0 and the crate is 1 m high, so its centre comes to rest at 0.5. The
// 150 steps are 3 s, well beyond the fall of 2.5 m. The ground counts as a collider but not as a
// body.
TEST_F(BodyTest, DynamicBodyFallsAndRestsOnStaticGround) {
  Ground();
  RigidBody* rb = BoxBody("Crate", {0, 3, 0}, {1, 1, 1}, 5);
  Steps(150);
  Vec3 p = rb->GetObject().Position();
  EXPECT_NEAR(p.y, 0.5f, 0.05f);
  EXPECT_NEAR(p.x, 0, 0.01f);
  EXPECT_LT(rb->Velocity().Length(), 0.05f);
  EXPECT_EQ(W().BodyCount(), 1u);
  EXPECT_EQ(W().ColliderCount(), 2u);
}

TEST_F(BodyTest, MovingTheObjectOfADynamicBodyTeleportsItAndKeepsItsVelocity) {
  RigidBody* rb = BoxBody("Crate", {0, 10, 0}, {1, 1, 1});
  rb->SetUseGravity(false);
  rb->SetVelocity({1, 0, 0});
  Steps(5);
  rb->GetObject().SetPosition({50, 20, 0});
  Steps(1);
  // The step after the move starts from the new place and carries on at 1 m/s: 50 + 1 * 0.02 =
  // 50.02.
  EXPECT_NEAR(rb->GetObject().Position().x, 50.02f, 1e-3f);
  EXPECT_NEAR(rb->GetObject().Position().y, 20, 1e-3f);
  EXPECT_NEAR(rb->Velocity().x, 1, 1e-4f);
}

TEST_F(BodyTest, KinematicToDynamicKeepsThePoseAndStartsFromRest) {
  Ground();
  RigidBody* rb = BoxBody("Traffic", {0, 0.5f, 0}, {2, 1, 4}, 1000);
  rb->SetKinematic(true);
  Steps(2);
  // Driven like the waypoint mover does: the object moves, the body follows.
  for (int i = 0; i < 20; ++i) {
    rb->MovePosition(rb->GetObject().Position() + Vec3{0, 0, 0.2f});
    rb->MoveRotation(Quat::Euler({0, float(i), 0}));
    Steps(1);
  }
  EXPECT_NEAR(rb->Velocity().z, 10, 0.5f);  // the motion's speed, 0.2 m per 0.02 s
  const Vec3 pose = rb->GetObject().Position();
  const Quat rot = rb->GetObject().Rotation();
  rb->SetKinematic(false);
  // The speed that came from being moved is dropped at the switch. A velocity set explicitly is
  // kept, as the next test shows.
  EXPECT_EQ(rb->Velocity(), Vec3{});
  EXPECT_EQ(rb->GetObject().Position(), pose);
  Steps(1);
  EXPECT_NEAR(Distance(rb->GetObject().Position(), pose), 0, 0.01f);
  EXPECT_LT(Angle(rb->GetObject().Rotation(), rot), 0.5f);
  // Leaves room for one step of gravity, about 9.8 * 0.02 = 0.2 m/s.
  EXPECT_LT(rb->Velocity().Length(), 0.3f);
}

TEST_F(BodyTest, VelocitySetAroundTheSwitchToDynamicIsKept) {
  for (bool setBefore : {true, false}) {
    // The first body is still in the world during the second pass, so the two are placed 10 m
    // apart.
    RigidBody* rb = BoxBody(setBefore ? "Before" : "After", {setBefore ? -5.0f : 5.0f, 10, 0}, {1, 1, 1});
    rb->SetUseGravity(false);
    rb->SetKinematic(true);
    Steps(1);
    if (setBefore) rb->SetVelocity({0, 0, 7});
    rb->SetKinematic(false);
    if (!setBefore) rb->SetVelocity({0, 0, 7});
    Steps(10);
    EXPECT_NEAR(rb->Velocity().z, 7, 1e-3f) << (setBefore ? "set while kinematic" : "set after the switch");
    // Ten steps at 7 m/s cover 7 * 10 * 0.02 = 1.4 m, so the velocity has to act from the first
    // step after the switch.
    EXPECT_NEAR(rb->GetObject().Position().z, 1.4f, 0.01f);
  }
}

TEST_F(BodyTest, FreezeHoldsADrivingBodyWhereItIs) {
  Ground();
  RigidBody* rb = BoxBody("Car", {0, 0.5f, 0}, {2, 1, 4}, 1200);
  rb->SetVelocity({0, 0, 20});
  Steps(5);
  rb->Freeze();
  const Vec3 at = rb->GetObject().Position();
  Steps(30);
  EXPECT_TRUE(rb->IsKinematic());
  // Compared exactly: a frozen body must not creep at all, although it was moving when it was
  // frozen.
  EXPECT_EQ(rb->GetObject().Position(), at);
  EXPECT_EQ(rb->Velocity().Length(), 0);
}

struct ForceCase {
  ForceMode mode;
  Vec3 amount;
  float expectedDv;  // m/s along x after one step, 2 kg body
};

TEST_F(BodyTest, ForceModesChangeVelocityByTheirDefinition) {
  const ForceCase cases[] = {
      {ForceMode::Force, {100, 0, 0}, 1.0f},         // 100 N x 0.02 s / 2 kg
      {ForceMode::Acceleration, {50, 0, 0}, 1.0f},   // 50 m/s^2 x 0.02 s
      {ForceMode::Impulse, {10, 0, 0}, 5.0f},        // 10 N s / 2 kg
      {ForceMode::VelocityChange, {3, 0, 0}, 3.0f},
  };
  float z = 0;
  for (const ForceCase& c : cases) {
    // Earlier probes stay in the world, so each new one is placed 5 m further along z.
    RigidBody* rb = BoxBody("Probe", {0, 10, z}, {0.5f, 0.5f, 0.5f}, 2);
    z += 5;
    rb->SetUseGravity(false);
    Steps(1);
    rb->AddForce(c.amount, c.mode);
    Steps(1);
    EXPECT_NEAR(rb->Velocity().x, c.expectedDv, 1e-3f) << int(c.mode);
    Steps(1);  // forces last one step, velocity changes stay
    EXPECT_NEAR(rb->Velocity().x, c.expectedDv, 1e-3f) << int(c.mode);
  }
}

TEST_F(BodyTest, ForceAtAPointOffTheCentreSpinsAndFrozenAxesDoNot) {
  RigidBody* spun = BoxBody("Spun", {0, 10, 0}, {1, 1, 1});
  RigidBody* frozen = BoxBody("Frozen", {5, 10, 0}, {1, 1, 1});
  for (RigidBody* rb : {spun, frozen}) rb->SetUseGravity(false);
  // The first argument is the axis, 0 for x, 1 for y and 2 for z. These are the two axes on which
  // the push would otherwise act.
  frozen->SetFreezeRotation(1, true);
  frozen->SetFreezePosition(0, true);
  Steps(1);
  for (RigidBody* rb : {spun, frozen})
    rb->AddForceAtPosition({1, 0, 0}, rb->GetObject().Position() + Vec3{0, 0, 0.5f}, ForceMode::Impulse);
  Steps(1);
  EXPECT_GT(std::fabs(spun->AngularVelocity().y), 0.5f);
  EXPECT_NEAR(spun->Velocity().x, 1, 1e-3f);
  EXPECT_EQ(frozen->AngularVelocity().y, 0);
  EXPECT_EQ(frozen->Velocity().x, 0);
}

// A yaw of 90 degrees turns the object's +z into the world's +x. The offset (0, -0.25, 1)
// therefore becomes (1, -0.25, 0), and from (3, 2, 1) the centre lies at (4, 1.75, 1).
TEST_F(BodyTest, CentreOfMassIsTheFieldInTheObjectFrame) {
  RigidBody* rb = BoxBody("Car", {3, 2, 1}, {2, 1, 4});
  rb->GetObject().SetRotation(Quat::Euler({0, 90, 0}));
  rb->SetCenterOfMass({0, -0.25f, 1});
  rb->SetUseGravity(false);
  Steps(1);
  Vec3 c = rb->WorldCenterOfMass();
  EXPECT_NEAR(c.x, 4, 1e-4f);
  EXPECT_NEAR(c.y, 1.75f, 1e-4f);
  EXPECT_NEAR(c.z, 1, 1e-4f);
  // The object does not move when the centre of mass does.
  EXPECT_NEAR(Distance(rb->GetObject().Position(), {3, 2, 1}), 0, 1e-4f);
}

TEST_F(BodyTest, CompoundBodyCollidesThroughItsChildColliders) {
  Ground();
  Object* car = Make("Car", {0, 3, 0});
  car->AddComponent<RigidBody>()->SetMass(100);
  // No collider on the root: two skids below it carry the body.
  Box("SkidLeft", {-1, 2.5f, 0}, {0.2f, 0.2f, 3}, false, car);
  Box("SkidRight", {1, 2.5f, 0}, {0.2f, 0.2f, 3}, false, car);
  Steps(150);
  // The skids hang 0.5 m below the car and are 0.2 m high. Resting on y = 0 their centres are at
  // 0.1, which puts the car at 0.6.
  EXPECT_NEAR(car->Position().y, 0.6f, 0.05f);
  EXPECT_LT(Angle(car->Rotation(), Quat{}), 2.0f);
  EXPECT_EQ(W().BodyCount(), 1u);
}

TEST_F(BodyTest, BodyAddedToAStaticColliderAtRunTimeTakesItOverAndTakesAPushAtOnce) {
  Ground();
  BoxCollider* ball = Box("SoccerBall", {0, 3, 0}, {1, 1, 1});
  Steps(10);
  EXPECT_NEAR(ball->GetObject().Position().y, 3, 1e-5f);
  auto* rb = ball->GetObject().AddComponent<RigidBody>();
  // The mass is set before the push because an impulse is divided by it: 4 N s / 2 kg = 2 m/s.
  rb->SetMass(2);
  rb->AddForceAtPosition({4, 0, 0}, ball->GetObject().Position(), ForceMode::Impulse);  // shoved at once
  EXPECT_EQ(ball->AttachedRigidBody(), rb);
  // No step has run since the push, so the velocity must be readable straight away.
  EXPECT_NEAR(rb->Velocity().x, 2, 1e-4f);
  Steps(100);
  EXPECT_NEAR(ball->GetObject().Position().y, 0.5f, 0.05f);
  // Still the ground and the ball: the body takes over the existing collider and adds no second
  // one.
  EXPECT_EQ(W().ColliderCount(), 2u);
}

// Zero is rejected as well as negative values. Each rejected call logs its own line and leaves the
// earlier mass in force.
TEST_F(BodyTest, RejectedSettingsAreReportedAndKept) {
  RigidBody* rb = BoxBody("Crate", {0, 3, 0}, {1, 1, 1}, 4);
  rb->SetMass(0);
  rb->SetMass(-3);
  EXPECT_EQ(rb->Mass(), 4);
  EXPECT_EQ(E().Log().CountContaining("/Crate: RigidBody.mass: must be above 0"), 2u);
}

}  // namespace
}  // namespace kr::test
