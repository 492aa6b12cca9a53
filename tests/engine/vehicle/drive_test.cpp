// The controller on flat and sloped ground: acceleration, top speed, brakes, retuning on the move,
// steering, reverse, the can-control switch, wheels.
#include <gtest/gtest.h>

#include <cmath>

#include "car_fixture.h"
#include "engine/physics/raycast_vehicle.h"

namespace kr::test {
namespace {

class DriveTest : public CarFixture {
 protected:
  // A 40 m wide, 4 km long road along z.
  void LongRoad() { Ground(0, {40, 1, 4000}); }
  float Z(const VehiclePhysicsController* c) const { return c->GetObject().Position().z; }
  // Speed change over `seconds` of full throttle, km/h.
  float GainOver(VehiclePhysicsController* c, float seconds) {
    const float v0 = c->currentSpeed;
    Steps(int(seconds / 0.02f));
    return c->currentSpeed - v0;
  }
};

TEST_F(DriveTest, AcceleratesStaysUnderTopSpeedAndBrakesToAStop) {
  LongRoad();
  VehiclePhysicsController* car = MakeCar({0, 0.3f, -1900});
  car->topSpeed = 150;
  Steps(25);
  car->throttle = 1;
  float top = 0, last = 0;
  bool rising = true;
  for (int i = 0; i < 750; ++i) {  // 15 s
    Steps(1);
    top = std::max(top, car->currentSpeed);
    if (i < 150 && car->currentSpeed + 0.5f < last) rising = false;  // no stall in the first 3 s
    last = car->currentSpeed;
  }
  EXPECT_TRUE(rising);
  EXPECT_LE(top, 150.0f);
  EXPECT_GT(car->currentSpeed, 145.0f);
  EXPECT_GE(car->currentGear, 2);
  EXPECT_GT(car->currentRpm, car->minRpm);
  EXPECT_LE(car->currentRpm, car->maxRpm);
  EXPECT_EQ(car->GroundedWheels(), 4);

  car->throttle = 0;
  car->brake = 1;
  const float from = Z(car);
  const int steps = StepUntil([&] { return std::fabs(Forward(car)) < 0.1f; }, 500);
  // 8000 N m of brakes on 1200 kg: close to 2 g, so 150 km/h stops in about 45 m.
  EXPECT_LT(steps, 200);
  EXPECT_LT(Z(car) - from, 60.0f);
  EXPECT_GT(Z(car) - from, 30.0f);
}

TEST_F(DriveTest, TuningWrittenWhileDrivingTakesEffectAtOnce) {
  LongRoad();
  VehiclePhysicsController* car = MakeCar({0, 0.3f, -1900});
  car->topSpeed = 100;
  car->throttle = 1;
  Steps(400);
  ASSERT_NEAR(car->currentSpeed, 100, 3);
  EXPECT_LT(GainOver(car, 1), 0.5f);  // held at the limiter
  car->topSpeed = 300;                // a speed section
  const float withStock = GainOver(car, 1);
  EXPECT_GT(withStock, 20);
  car->engineTorque *= 0.25f;         // a quarter of the pull: clearly less gain at the same speed range
  car->topSpeed = 400;
  const float withLess = GainOver(car, 1);
  EXPECT_LT(withLess, withStock * 0.6f);
  EXPECT_GT(withLess, 0);

  // Brake torque: a weaker brake stops the car later.
  auto stopDistance = [&](float brakeTorque) {
    car->throttle = 1;
    car->engineTorque = 6000;
    car->topSpeed = 120;
    car->brake = 0;
    Steps(300);
    car->throttle = 0;
    car->brake = 1;
    car->brakeTorque = brakeTorque;
    const float from = Z(car);
    StepUntil([&] { return std::fabs(Forward(car)) < 0.1f; }, 1500);
    return Z(car) - from;
  };
  const float strong = stopDistance(8000);
  const float weak = stopDistance(2000);
  EXPECT_GT(weak, strong * 2.5f);
}

TEST_F(DriveTest, SteeringRightTurnsRightAndTheFrontWheelsShowIt) {
  LongRoad();
  VehiclePhysicsController* car = MakeCar({0, 0.3f, -1900});
  car->topSpeed = 60;
  car->throttle = 1;
  Steps(150);
  car->steer = 1;
  Steps(50);
  // Right is +x; the front wheels turn the car's nose that way.
  EXPECT_GT(car->GetObject().Forward().x, 0.3f);
  // The axle of a wheel turned right points back on its outer side; the spin does not move the axle.
  const Quat rel = car->GetObject().Rotation().Inverse() * models[0]->Rotation();
  EXPECT_LT((rel * Vec3::Right()).z, -0.05f);
  const Quat rear = car->GetObject().Rotation().Inverse() * models[2]->Rotation();
  EXPECT_NEAR((rear * Vec3::Right()).z, 0, 1e-3f);
  car->steer = -1;
  Steps(100);
  EXPECT_LT(car->GetObject().Forward().x, 0.1f);
}

TEST_F(DriveTest, HoldingTheBrakeAtAStandstillReversesUpToReverseSpeed) {
  LongRoad();
  VehiclePhysicsController* car = MakeCar({0, 0.3f, 0});
  Steps(25);
  car->brake = 1;
  Steps(10);  // 0.2 s: still braking in place
  EXPECT_NEAR(car->currentSpeed, 0, 0.5f);
  Steps(240);
  EXPECT_EQ(car->currentGear, -1);
  EXPECT_LT(car->currentSpeed, -35);
  EXPECT_GE(car->currentSpeed, -40.5f);
  car->brake = 0;
  car->throttle = 1;  // throttle while rolling back brakes first
  Steps(25);
  EXPECT_GT(car->currentSpeed, -20);
}

TEST_F(DriveTest, WithoutControlTheCarIgnoresInputAndHoldsOnASlope) {
  // A 10 degree slope rising along z.
  auto slope = std::make_shared<TriangleMesh>();
  const float h = std::tan(10 * kDeg2Rad) * 100;
  slope->vertices = {{-20, -h, -100}, {20, -h, -100}, {20, h, 100}, {-20, h, 100}};
  slope->indices = {0, 2, 1, 0, 3, 2};
  Make("Slope", {0, 0, 0})->AddComponent<MeshCollider>()->SetMesh(slope);
  VehiclePhysicsController* car = MakeCar({0, 0.4f, 0});
  car->GetObject().SetRotation(Quat::Euler({-10, 0, 0}));
  car->canControl = false;
  car->throttle = 1;
  car->steer = 1;
  Steps(50);
  const Vec3 at = car->GetObject().Position();
  Steps(100);
  EXPECT_LT(Distance(car->GetObject().Position(), at), 0.05f);
  EXPECT_EQ(car->GroundedWheels(), 4);
  car->canControl = true;
  car->steer = 0;
  Steps(100);
  EXPECT_GT(car->GetObject().Position().z - at.z, 3);  // climbs once it may
}

TEST_F(DriveTest, WheelsRestOnTheGroundAndSpinWithTheDistance) {
  BoxCollider* ground = Ground(0, {40, 1, 400});
  VehiclePhysicsController* car = MakeCar({0, 0.3f, 0});
  Steps(50);
  for (int i = 0; i < 4; ++i) {
    EXPECT_NEAR(models[i]->Position().y, wheels[i]->radius, 0.02f) << i;  // the centre one radius up
    EXPECT_TRUE(wheels[i]->IsGrounded());
    EXPECT_EQ(wheels[i]->GetContact().collider, ground);
  }
  const Quat rest = car->GetObject().Rotation().Inverse() * models[2]->Rotation();
  const float z0 = car->GetObject().Position().z;
  car->throttle = 0.3f;
  car->topSpeed = 20;
  Steps(60);
  car->throttle = 0;
  const float rolled = wheels[2]->GetContact().rotation;
  const float travelled = car->GetObject().Position().z - z0;
  EXPECT_NEAR(rolled * wheels[2]->radius, travelled, travelled * 0.1f + 0.1f);
  const Quat now = car->GetObject().Rotation().Inverse() * models[2]->Rotation();
  EXPECT_GT(Angle(rest, now), 1.0f);
}

}  // namespace
}  // namespace kr::test
