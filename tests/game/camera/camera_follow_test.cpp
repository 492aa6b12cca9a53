/*
 * Checks where the follow camera comes to rest in its three views, and how its distance and height
 * change over time. Each test builds a FollowRig, sets a mode, a distance and a height, lets the
 * world run, and then reads the camera's position against a car that stands still. The tween
 * service must be in the engine before distance or height is tweened.
 */
#include <gtest/gtest.h>

#include "engine/core/engine.h"
#include "engine/render/camera.h"
#include "engine/tween/tween_service.h"
#include "game/camera/camera_smooth_follow.h"
#include "tests/game/game_world.h"

namespace kickramp {
namespace {

using Mode = CameraSmoothFollow::eCameraMode;

// The engine inside w owns the objects and components; the raw pointers are valid only until their
// object is destroyed.
struct FollowRig {
  test::GameWorld w;
  kr::Object* car = nullptr;
  kr::Object* camObj = nullptr;
  kr::Camera* cam = nullptr;
  CameraSmoothFollow* follow = nullptr;

  FollowRig() {
    kr::Engine& e = w.E();
    e.AddService(std::make_unique<kr::TweenService>(e));
    car = e.CreateObject("Car");
    car->SetPosition({10, 2, 30});
    car->SetEulerAngles({0, 90, 0});
    camObj = e.CreateObject("MainCamera");
    cam = camObj->AddComponent<kr::Camera>();
    follow = camObj->AddComponent<CameraSmoothFollow>();
    follow->target = car;
  }
};

TEST(CameraSmoothFollowTest, ThreeButtonPressesReturnToTheChaseViewWithItsValues) {
  FollowRig r;
  // 42, 17 and 35 belong to no view, so each press has to write distance, height and field of view
  // itself for the checks to pass.
  r.follow->distance = 42;
  r.follow->height = 17;
  r.cam->SetFieldOfView(35);
  const struct {
    Mode mode;
    float distance, height;
  } steps[] = {{Mode::CP1, 7, 3}, {Mode::CP2, 4, 10}, {Mode::MoveCamera, 7, 3}};
  for (const auto& s : steps) {
    r.follow->OnCameraButtonChnageCameraPoint();
    EXPECT_EQ(r.follow->mMode, s.mode);
    EXPECT_FLOAT_EQ(r.follow->distance, s.distance);
    EXPECT_FLOAT_EQ(r.follow->height, s.height);
    EXPECT_FLOAT_EQ(r.cam->fieldOfView, 60);
  }
  EXPECT_TRUE(r.w.E().Log().Contains("+++ move camera"));
  // Three presses leave one such line, so not every change of view logs it.
  EXPECT_EQ(r.w.E().Log().CountContaining("+++ move camera"), 1u);
  // A mode no view has (a bad scene value) goes back to the chase view.
  EXPECT_EQ(CameraSmoothFollow::NextView(static_cast<Mode>(9)).mode, Mode::MoveCamera);
}

TEST(CameraSmoothFollowTest, ChaseViewSettlesBehindAndAboveTheVehicle) {
  FollowRig r;
  r.follow->distance = 8;
  r.follow->height = 3;
  r.w.Seconds(5);
  // The car faces +x (yaw 90): the camera sits 8 m towards -x, 3 m up, looking at the car.
  const kr::Vec3 p = r.camObj->Position();
  EXPECT_NEAR(p.x, 2, 0.05);
  EXPECT_NEAR(p.y, 5, 0.05);
  EXPECT_NEAR(p.z, 30, 0.05);
  EXPECT_NEAR(kr::Dot(r.camObj->Forward(), (r.car->Position() - p).Normalized()), 1, 1e-3);
}

TEST(CameraSmoothFollowTest, HoodViewIgnoresDistanceAndHeight) {
  FollowRig r;
  r.follow->mMode = Mode::CP1;
  // One frame is enough because this view is not smoothed: the camera sits at the car's x and z
  // and 1.5 above it, 2 + 1.5 = 3.5, for both distances.
  for (float d : {1.0f, 50.0f}) {
    r.follow->distance = d;
    r.follow->height = d;
    r.w.Frames(1);
    const kr::Vec3 p = r.camObj->Position();
    EXPECT_NEAR(p.x, 10, 1e-4);
    EXPECT_NEAR(p.y, 3.5, 1e-4);
    EXPECT_NEAR(p.z, 30, 1e-4);
  }
}

TEST(CameraSmoothFollowTest, HighChaseSitsFiveTimesTheDistanceBehind) {
  FollowRig r;
  r.follow->mMode = Mode::CP2;
  r.follow->distance = 4;
  r.follow->height = 10;
  r.w.Seconds(6);
  const kr::Vec3 p = r.camObj->Position();
  // Five times 4 is 20 behind a car that faces +x: 10 - 20 = -10. The height is added unscaled, 2
  // + 10 = 12.
  EXPECT_NEAR(p.x, -10, 0.05);
  EXPECT_NEAR(p.y, 12, 0.05);
  EXPECT_NEAR(p.z, 30, 0.05);
}

TEST(CameraSmoothFollowTest, DistanceAndHeightTweenOverTwoSecondsOfGameTime) {
  FollowRig r;
  r.follow->distance = 20;
  r.follow->height = 2;
  r.follow->UpdateCameraDistanceVal(10);
  r.follow->UpdateCameraHeightVal(6);
  r.w.Seconds(1);
  // Half of two seconds gives the midpoints: 20 to 10 is at 15, 2 to 6 is at 4. The tolerance
  // covers a frame or two, each worth about 0.08 of distance.
  EXPECT_NEAR(r.follow->distance, 15, 0.2);
  EXPECT_NEAR(r.follow->height, 4, 0.1);
  // The tweens stall with the time scale (pause, blueprint help).
  r.w.E().SetTimeScale(0);
  const float held = r.follow->distance;
  r.w.Seconds(3);
  EXPECT_FLOAT_EQ(r.follow->distance, held);
  r.w.E().SetTimeScale(1);
  // Together with the first second this makes 2.2 s of game time, past the end, so the values are
  // exact.
  r.w.Seconds(1.2);
  EXPECT_FLOAT_EQ(r.follow->distance, 10);
  EXPECT_FLOAT_EQ(r.follow->height, 6);
}

TEST(CameraSmoothFollowTest, InstanceIsTheLiveCamera) {
  FollowRig r;
  EXPECT_EQ(CameraSmoothFollow::_instance, r.follow);
  r.w.E().Destroy(r.camObj);
  // The destroyed camera gets a frame to go away before the static pointer is read.
  r.w.Frames(1);
  EXPECT_EQ(CameraSmoothFollow::_instance, nullptr);
}

}  // namespace
}  // namespace kickramp
