// The intro fly-through laid over a built course: high over each checkpoint from the last back to
// the second, then the resting view behind the start.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/engine.h"
#include "game/level/course_builder.h"
#include "game/level/course_camera_points.h"
#include "game/session/level_manager.h"
#include "tests/game/game_world.h"

namespace kickramp {
namespace {

TEST(CourseCameraPointsTest, PointsSweepBackOverTheCheckpointsToTheRestingView) {
  test::GameWorld w{true};
  kr::Engine& e = w.E();
  auto* lm = e.CreateObject("LevelManager")->AddComponent<LevelManager>();
  kr::Object* course = e.CreateObject("Course");
  course->SetActive(false);
  std::string err;
  ASSERT_TRUE(course->AddComponent<CourseBuilder>()->SetCourse({"levels/level3.json"}, err)) << err;
  // The course must be built before the points are activated, because they are laid from the
  // checkpoints that building puts into the LevelManager.
  course->SetActive(true);
  kr::Object* pointsObj = e.CreateObject("LevelCameraPoints");
  // Height, distance and rest offset are filled in while the object is inactive, so the sweep is
  // laid with these figures and not with the defaults.
  pointsObj->SetActive(false);
  auto* points = pointsObj->AddComponent<CourseCameraPoints>();
  points->mf_Height = 20;
  points->mf_Back = 10;
  points->mv_RestOffset = {0, 4, -9};
  pointsObj->SetActive(true);

  ASSERT_EQ(lm->checkPoints.size(), 3u);
  ASSERT_EQ(pointsObj->ChildCount(), 3u) << "two checkpoints past the start, then the resting view";
  for (std::size_t i = 0; i < 2; ++i) {
    // The sweep runs backwards: point 0 belongs to checkpoint 2 and point 1 to checkpoint 1.
    // Checkpoint 0 serves the resting view only.
    kr::Object* cp = lm->checkPoints[2 - i].Get();
    kr::Object* pt = pointsObj->Child(i);
    EXPECT_EQ(pt->Name(), "Point " + std::to_string(i));
    // The offset turns with the checkpoint, so the point lies 20 m above it and 10 m behind it
    // along its own heading.
    const kr::Vec3 expected = cp->Position() + cp->Rotation() * kr::Vec3{0, 20, -10};
    EXPECT_NEAR((pt->Position() - expected).Length(), 0, 1e-3) << pt->Name();
  }
  const kr::Vec3 rest = lm->checkPoints[0]->Position() + kr::Vec3{0, 4, -9};
  EXPECT_NEAR((pointsObj->Child(2)->Position() - rest).Length(), 0, 1e-3);
}

TEST(CourseCameraPointsTest, WithoutABuiltCourseThereIsNoFlyThrough) {
  test::GameWorld w;
  kr::Object* pointsObj = w.E().CreateObject("LevelCameraPoints");
  // The object is already active, so the component starts as it is added and finds no LevelManager
  // to take checkpoints from.
  pointsObj->AddComponent<CourseCameraPoints>();
  EXPECT_EQ(pointsObj->ChildCount(), 0u);
  EXPECT_TRUE(w.E().Log().Contains("no built course with checkpoints"));
}

}  // namespace
}  // namespace kickramp
