/*
 * Exercises the camera rig's behaviour at level start: the far plane chosen from the selected
 * level, the move to the current checkpoint, and the fly-through along level points with its skip.
 * Saved values and statics are set before the first frame, then frames are run by hand and
 * positions read back. StaticVariables and LevelManager hold static state that outlives a
 * GameWorld, so the tests set the flags they depend on themselves.
 */
#include <gtest/gtest.h>

#include "engine/core/engine.h"
#include "engine/render/camera.h"
#include "engine/tween/tween_service.h"
#include "game/camera/initial_camera_movement.h"
#include "game/session/level_manager.h"
#include "game/state/pref_keys.h"
#include "game/state/static_variables.h"
#include "tests/game/game_world.h"

namespace kickramp {
namespace {

TEST(InitialCameraMovementTest, FarClipIsThreeHundredUpToLevelFiveAndOneHundredAfter) {
  struct Case {
    int level;
    float farClip;
  };
  // Levels 5 and 6 lie on either side of the switch. A new world per case keeps one level's
  // preference and rig out of the next.
  for (const Case& c : {Case{0, 300}, Case{1, 300}, Case{5, 300}, Case{6, 100}, Case{20, 100}}) {
    test::GameWorld w;
    keys::SelectedLevel.Set(w.P(), c.level);
    kr::Object* rig = w.E().CreateObject("CameraRig");
    rig->AddComponent<InitialCameraMovement>();
    auto* cam = w.E().CreateObject("MainCamera", rig)->AddComponent<kr::Camera>();
    w.Frames(1);
    EXPECT_FLOAT_EQ(cam->farClipPlane, c.farClip) << "level " << c.level;
  }
}

TEST(InitialCameraMovementTest, ThePlaceholderTakesTheCheckpointAndTheIntroIsAllowedOnce) {
  test::GameWorld w;
  kr::Engine& e = w.E();
  StaticVariables::IsShowCameraInStart = true;
  LevelManager::currentCheckPoint = 1;  // kept by a resume
  LevelManager::resumeScene = e.CurrentSceneName();
  auto* lm = e.CreateObject("LevelManager")->AddComponent<LevelManager>();
  for (int i = 0; i < 2; ++i) {
    kr::Object* cp = e.CreateObject("Checkpoint" + std::to_string(i));
    // Checkpoint 1 lands at z = 80 and checkpoint 0 at z = 0, so the rig's z tells which index was
    // used.
    cp->SetLocalPosition({0, 1, 80.0f * float(i)});
    lm->checkPoints.push_back(cp);
  }
  kr::Object* rig = e.CreateObject("CameraRig");
  rig->AddComponent<InitialCameraMovement>();
  w.Frames(3);
  EXPECT_NEAR(rig->LocalPosition().z, 80, 1e-4);
  EXPECT_FALSE(StaticVariables::IsShowCameraInStart);
  // The index is static, so it is put back to 0 for tests that run later in the same process.
  LevelManager::currentCheckPoint = 0;
}

TEST(InitialCameraMovementTest, AFlyThroughVisitsEveryPointInOrderAndSkipJumpsToTheLast) {
  test::GameWorld w;
  kr::Engine& e = w.E();
  e.AddService(std::make_unique<kr::TweenService>(e));
  StaticVariables::IsShowCameraInStart = true;
  kr::Object* points = e.CreateObject("LevelCameraPoints");
  for (int i = 0; i < 3; ++i) e.CreateObject("P" + std::to_string(i), points)->SetPosition({10.0f * float(i), 5, 0});
  kr::Object* rig = e.CreateObject("CameraRig");
  auto* icm = rig->AddComponent<InitialCameraMovement>();
  kr::Object* mover = e.CreateObject("Mover", rig);
  icm->obj_CameraIniitalPt = mover;
  icm->SetLevelPoints(points);
  w.Frames(1);
  EXPECT_NEAR(mover->Position().x, 0, 1e-4);
  w.Seconds(0.1 + 3.4);
  EXPECT_LT(mover->Position().x, 10);  // the first leg takes 3.5 s
  EXPECT_EQ(icm->CameraPoint(), 1);
  w.Seconds(0.3);
  EXPECT_GT(mover->Position().x, 10);  // and the next one follows at once
  EXPECT_EQ(icm->CameraPoint(), 2);
  icm->OnSkip();
  // The last point is P2 at x = 10 x 2 = 20. Skipping places the rig itself there, and the mover's
  // tween has to be gone or it would go on moving after the skip.
  EXPECT_NEAR(rig->Position().x, 20, 1e-4);
  EXPECT_FALSE(e.GetService<kr::TweenService>()->IsTweening(*mover));
}

}  // namespace
}  // namespace kickramp
