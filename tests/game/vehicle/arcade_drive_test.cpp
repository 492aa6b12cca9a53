#include <gtest/gtest.h>

#include <cmath>

#include "engine/core/engine.h"
#include "engine/core/object.h"
#include "engine/input/input_service.h"
#include "engine/physics/box_collider.h"
#include "engine/physics/rigid_body.h"
#include "game/vehicle/arcade_go_drive.h"
#include "tests/game/game_world.h"

namespace kickramp {
namespace {

constexpr float kTopMph = 85;

// The arcade car template standing on a flat ground box (top at y = 0), driven through the input
// axes as a player drives it.
class ArcadeDrive : public ::testing::Test {
 protected:
  ArcadeDrive() : w_(true) {
    kr::Engine& e = w_.E();
    input_ = e.AddService(std::make_unique<kr::InputService>(e));
    kr::Object* ground = e.CreateObject("Ground");
    ground->SetPosition({0, -0.5f, 0});
    ground->AddComponent<kr::BoxCollider>()->SetSize({2000, 1, 2000});
    car_ = e.Instantiate("templates/vehicles/arcade_car.json", {0, 0.35f, 0}, kr::Quat::Identity());
    EXPECT_NE(car_, nullptr);
    drive_ = car_->GetComponent<GOdrive>();
    body_ = car_->GetComponent<kr::RigidBody>();
    w_.Seconds(0.5);  // settle on the ground
  }
  void Axes(float horizontal, float vertical) {
    input_->SetAxis("Horizontal", horizontal);
    input_->SetAxis("Vertical", vertical);
  }
  float Yaw() const {
    const kr::Vec3 f = car_->Forward();
    return std::atan2(f.x, f.z) * 57.29578f;
  }
  // Full throttle until the car goes faster than `mph`.
  void DriveUpTo(float mph) {
    Axes(0, 1);
    for (int i = 0; i < 600 && drive_->MPH() < mph; ++i) w_.Frames(1);
    ASSERT_GE(drive_->MPH(), mph);
  }

  test::GameWorld w_;
  kr::InputService* input_ = nullptr;
  kr::Object* car_ = nullptr;
  GOdrive* drive_ = nullptr;
  kr::RigidBody* body_ = nullptr;
};

TEST_F(ArcadeDrive, StandsGroundedWithItsWheelsOnTheGround) {
  EXPECT_TRUE(drive_->IsGrounded());
  EXPECT_NEAR(drive_->MPH(), 0, 0.5);
  EXPECT_NEAR(car_->Find("FrontLeftSteering")->Position().y, 0.35f, 0.05f);
  EXPECT_NEAR(car_->Find("RearRightSteering")->Position().y, 0.35f, 0.05f);
}

TEST_F(ArcadeDrive, ThrottleBuildsThrustOverTheSmoothingTimeUpToTopSpeed) {
  Axes(0, 1);
  w_.Seconds(1.0);
  // Smoothed towards 1 over accelTime (3 s): well on its way after 1 s, far from there.
  EXPECT_GT(drive_->CalculatedThrust(), 0.05f);
  EXPECT_LT(drive_->CalculatedThrust(), 0.5f);
  EXPECT_GT(drive_->MPH(), 1.0f);
  const float early = drive_->MPH();
  w_.Seconds(4.0);
  EXPECT_GT(drive_->MPH(), early);
  // Past 90 % of the top speed the thrust follows the raw input; at the top speed the push stops,
  // so the car overshoots by at most one step's push (2 x 85 x 0.02 m/s, about 7.6 mph).
  EXPECT_GT(drive_->MPH(), 0.9f * kTopMph);
  EXPECT_LT(drive_->MPH(), kTopMph + 8.0f);
  EXPECT_FLOAT_EQ(drive_->CalculatedThrust(), 1.0f);
  EXPECT_GT(car_->Position().z, 20.0f);
  EXPECT_NEAR(car_->Position().x, 0, 0.5f);
  EXPECT_TRUE(drive_->IsGrounded());
}

TEST_F(ArcadeDrive, SteeringTurnsAMovingCarAndReversingTurnsTheOtherWay) {
  DriveUpTo(20);
  Axes(1, 1);
  w_.Seconds(1.0);
  const float rightTurn = Yaw();
  EXPECT_GT(rightTurn, 30.0f);
  EXPECT_GT(car_->Position().x, 1.0f);

  // Reverse straight, then steer right again: the nose swings left.
  Axes(0, -1);
  for (int i = 0; i < 900 && drive_->MPH() > -10; ++i) w_.Frames(1);
  ASSERT_LT(drive_->MPH(), -10);
  const float before = Yaw();
  Axes(1, -1);
  w_.Seconds(0.5);
  EXPECT_LT(Yaw(), before - 10.0f);
}

TEST_F(ArcadeDrive, ACarAtRestDoesNotTurnOnTheSpot) {
  const float before = Yaw();
  Axes(1, 0);
  w_.Seconds(1.0);
  EXPECT_NEAR(Yaw(), before, 0.5f);
  // The front pivots still turn towards the steering angle.
  EXPECT_FLOAT_EQ(drive_->SteerAngle(), 40.0f);
  EXPECT_GT(car_->Find("FrontLeftSteering")->LocalEulerAngles().y, 30.0f);
}

// Below 45 % of the top speed the reverse input acts at once; above it the reverse thrust builds up
// with smoothing, so the car first carries on.
TEST_F(ArcadeDrive, ReverseInputBrakesThenReversesUpToHalfTopSpeed) {
  DriveUpTo(30);
  const float start = drive_->MPH();
  Axes(0, 0);
  w_.Seconds(0.25);
  const float coastLoss = start - drive_->MPH();

  DriveUpTo(30);
  const float start2 = drive_->MPH();
  Axes(0, -1);
  w_.Seconds(0.25);
  const float brakeLoss = start2 - drive_->MPH();
  EXPECT_GT(brakeLoss, coastLoss + 10.0f);

  w_.Seconds(6.0);
  EXPECT_LT(drive_->MPH(), -0.4f * kTopMph);
  EXPECT_GT(drive_->MPH(), -0.5f * kTopMph - 8.0f);
}

TEST_F(ArcadeDrive, ReverseInputAtSpeedBuildsUpWithSmoothing) {
  DriveUpTo(60);
  Axes(0, -1);
  w_.Seconds(0.1);
  EXPECT_GT(drive_->CalculatedThrust(), -1.0f);
  EXPECT_GT(drive_->MPH(), 50.0f);
  w_.Seconds(4.0);
  EXPECT_LT(drive_->MPH(), 0.0f);
}

TEST_F(ArcadeDrive, NoThrustAccelerationAboveTopSpeedOrBelowHalfOfItInReverse) {
  struct Case {
    float mph;
    bool pushes;
  };
  for (const Case c : {Case{0, true}, Case{0.95f * kTopMph, true}, Case{1.1f * kTopMph, false},
                       Case{-0.4f * kTopMph, true}, Case{-0.6f * kTopMph, false}}) {
    SCOPED_TRACE(c.mph);
    body_->SetVelocity(car_->Forward() * (c.mph / GOdrive::kMphPerMetrePerSecond));
    w_.Frames(4);  // two physics steps: the first still sees the speed of the case before
    EXPECT_EQ(drive_->Acceleration() > 0, c.pushes);
  }
}

TEST_F(ArcadeDrive, InputsClampThroughThePropertiesButNotThroughMove) {
  drive_->Thrust(2.5f);
  drive_->Steering(-3);
  EXPECT_FLOAT_EQ(drive_->Thrust(), 1);
  EXPECT_FLOAT_EQ(drive_->Steering(), -1);
  drive_->Move(-2, 1.5f);
  EXPECT_FLOAT_EQ(drive_->Thrust(), 1.5f);
  EXPECT_FLOAT_EQ(drive_->Steering(), -2);
}

// A ground that ends under the car: front probe on it, rear probe over the drop.
TEST(ArcadeProbes, OnlyTheFrontProbeOnTheGroundCountsAsAirborne) {
  test::GameWorld w(true);
  kr::Engine& e = w.E();
  kr::Object* ledge = e.CreateObject("Ledge");
  ledge->SetPosition({0, -0.5f, 50});
  ledge->AddComponent<kr::BoxCollider>()->SetSize({20, 1, 100});  // from z = 0 onwards
  kr::Object* car = e.Instantiate("templates/vehicles/arcade_car.json", {0, 0.35f, 0.2f}, kr::Quat::Identity());
  ASSERT_NE(car, nullptr);
  auto* drive = car->GetComponent<GOdrive>();
  w.Frames(2);  // the first physics step comes in the second frame
  EXPECT_FALSE(drive->IsGrounded());

  car->SetPosition({0, 0.35f, 2.0f});
  w.Frames(2);
  EXPECT_TRUE(drive->IsGrounded());
}

}  // namespace
}  // namespace kickramp
