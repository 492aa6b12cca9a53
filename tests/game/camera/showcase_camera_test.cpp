/*
 * Drives an orbiting pivot, a menu camera, a showroom camera and a layer-culling script with
 * scripted touches, pointer moves and key taps, and compares the resulting poses with hand-worked
 * numbers. InputWorld supplies the input service and screen size, and OrbitRig adds a pivot with a
 * child camera to it. Input is set first and a frame is run before its effect is read, because the
 * components react during the frame. Many expectations count frames, so adding or removing a
 * Frames call changes the expected values.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "engine/core/engine.h"
#include "engine/input/input_service.h"
#include "engine/render/camera.h"
#include "engine/surface/screen.h"
#include "game/camera/cam_for_ts.h"
#include "game/camera/camera_rendering_script.h"
#include "game/camera/camera_rotation_handler.h"
#include "game/camera/camerarotation.h"
#include "tests/game/game_world.h"

namespace kickramp {
namespace {

// A world with input and a 1000 x 500 screen.
struct InputWorld {
  test::GameWorld w;
  kr::InputService* input = nullptr;
  InputWorld() {
    kr::Engine& e = w.E();
    input = e.AddService(std::make_unique<kr::InputService>(e));
    auto* screen = e.AddService(std::make_unique<kr::ScreenInfo>());
    // Round sizes keep the fractions simple: 100 px across is 0.1 of the width and 50 px up is 0.1
    // of the height.
    screen->width = 1000;
    screen->height = 500;
  }
  kr::Engine& E() { return w.E(); }
};

struct OrbitRig : InputWorld {
  kr::Object* pivot = nullptr;
  CameraRotationHandler* orbit = nullptr;
  OrbitRig() {
    pivot = E().CreateObject("Pivot");
    pivot->SetLocalEulerAngles({30, 0, 0});
    // Starting 4 units from the parent's origin makes the pivot's glide back to it measurable.
    pivot->SetLocalPosition({4, 0, 0});
    E().CreateObject("Camera", pivot)->SetLocalPosition({0, 0, -6});
    orbit = pivot->AddComponent<CameraRotationHandler>();
    // One frame runs before a test touches the screen, so the drag starts on a component that has
    // already been updated.
    w.Frames(1);
  }
};

TEST(CameraRotationHandlerTest, ADragLeavingTheBandStopsAtOnceAndItsSpeedDecays) {
  OrbitRig r;
  EXPECT_EQ(CameraRotationHandler::Instance.Get(), r.orbit);
  r.input->BeginTouch(0, {500, 250});
  // This frame takes in the touch at x = 500, so the next one sees a move of 200 px.
  r.w.Frames(1);
  EXPECT_TRUE(r.orbit->IsSingleTouchEnabled());
  r.input->MoveTouch(0, {700, 250});
  r.w.Frames(1);
  // 200 px at 0.1 degrees per pixel, decayed once this frame.
  EXPECT_NEAR(r.orbit->XOffset(), 20 * 0.95, 1e-3);
  // The yaw turns by the offset after its decay: 20 x 0.95 = 19 degrees, not 20.
  const float yawAfterDrag = r.pivot->LocalEulerAngles().y;
  EXPECT_NEAR(yawAfterDrag, 19, 1e-2);

  r.input->MoveTouch(0, {1100, 250});  // off the screen's right edge
  r.w.Frames(1);
  EXPECT_FALSE(r.orbit->IsSingleTouchEnabled());
  EXPECT_NEAR(r.orbit->XOffset(), 20 * 0.95 * 0.95, 1e-3);
  r.input->MoveTouch(0, {500, 250});  // back in the band: the drag does not resume
  r.w.Frames(1);
  EXPECT_NEAR(r.orbit->XOffset(), 20 * std::pow(0.95f, 3.0f), 1e-3);
  r.input->EndTouch(0, {500, 250});
  // The offset has decayed 203 times by the end, and 20 x 0.95^203 is about 0.0006, inside the
  // tolerance. The yaw adds up to 20 x 0.95 / 0.05 = 380 degrees, a full turn and 20 more, hence
  // the modulo 360 below.
  r.w.Frames(200);
  EXPECT_NEAR(r.orbit->XOffset(), 0, 1e-3);
  // The flick carried on well past where the finger left off: sum of 20 x 0.95^n.
  EXPECT_NEAR(std::fmod(r.pivot->LocalEulerAngles().y + 360, 360), 380 - 360, 0.5);
  // The pivot glided to its parent's origin.
  EXPECT_NEAR(r.pivot->LocalPosition().x, 0, 1e-2);
}

TEST(CameraRotationHandlerTest, PitchStaysWithinItsLimitsWhateverTheDrag) {
  struct Case {
    float dy;  // pixels per frame, up is positive
    float pitch;
  } cases[] = {{+400, 10}, {-400, 80}, {+20, 10}, {-20, 80}};
  // Dragging up lowers the pitch towards 10 and dragging down raises it towards 80. Steps of 400
  // px try to jump over a limit and put y outside the 500 px screen within two frames; steps of 20
  // px creep up on it.
  for (const Case& c : cases) {
    OrbitRig r;
    r.input->BeginTouch(0, {500, 0});
    r.w.Frames(1);
    float y = 0;
    for (int i = 0; i < 20; ++i) {
      y += c.dy;
      r.input->MoveTouch(0, {500, y});
      r.w.Frames(1);
      const float pitch = r.pivot->LocalEulerAngles().x;
      // Checked in each frame, since an overshoot corrected one frame later would not show in the
      // final pitch.
      ASSERT_GE(pitch, 10 - 1e-3) << "dy " << c.dy << " frame " << i;
      ASSERT_LE(pitch, 80 + 1e-3) << "dy " << c.dy << " frame " << i;
    }
    r.input->EndTouch(0, {500, y});
    // With the finger lifted, the remaining speed still turns the pivot, so the limits have to
    // hold without a touch too.
    r.w.Frames(60);
    EXPECT_NEAR(r.pivot->LocalEulerAngles().x, c.pitch, 1e-2) << "dy " << c.dy;
  }
}

TEST(CameraRotationHandlerTest, TwoFingersDoNotRotate) {
  OrbitRig r;
  const float yaw = r.pivot->LocalEulerAngles().y;
  r.input->BeginTouch(0, {400, 250});
  r.input->BeginTouch(1, {600, 250});
  r.w.Frames(1);
  // Each finger moves 200 px, which a single finger would have turned into a 20 degree offset.
  r.input->MoveTouch(0, {200, 250});
  r.input->MoveTouch(1, {800, 250});
  r.w.Frames(2);
  EXPECT_FALSE(r.orbit->IsSingleTouchEnabled());
  EXPECT_FLOAT_EQ(r.orbit->XOffset(), 0);
  EXPECT_NEAR(r.pivot->LocalEulerAngles().y, yaw, 1e-3);
}

TEST(CamerarotationTest, IdleSpinAndAHeldDragKeepsTurning) {
  InputWorld r;
  kr::Object* cam = r.E().CreateObject("MenuCamera");
  auto* rot = cam->AddComponent<camerarotation>();
  r.w.Frames(10);
  // The spin is a step per frame and not per second, so ten frames give exactly ten steps.
  EXPECT_NEAR(cam->EulerAngles().y, 10 * camerarotation::kIdleSpin, 1e-3);

  r.input->MovePointer({500, 250});
  r.input->PressPointer(0);
  r.w.Frames(1);
  EXPECT_TRUE(rot->isRotating);
  const float yaw0 = cam->EulerAngles().y;
  // Held a tenth of the screen to the right: 0.1 x 4 degrees every frame, plus the spin.
  r.input->MovePointer({600, 250});
  // The pointer stays at 600 for all five frames and the yaw still grows in each, because the
  // offset is measured from the press at 500 and not from the previous frame.
  r.w.Frames(5);
  EXPECT_NEAR(cam->EulerAngles().y - yaw0, 5 * (0.4f + camerarotation::kIdleSpin), 1e-2);
  r.input->ReleasePointer(0);
  r.w.Frames(1);
  EXPECT_FALSE(rot->isRotating);
  const float yaw1 = cam->EulerAngles().y;
  r.w.Frames(5);
  EXPECT_NEAR(cam->EulerAngles().y - yaw1, 5 * camerarotation::kIdleSpin, 1e-3);

  // The middle button moves it along its forward direction by the pointer's height offset.
  const kr::Vec3 p0 = cam->Position();
  r.input->PressPointer(2);
  // The press frame fixes 250 as the reference height. The move to 300 is then 50 / 500 = 0.1, and
  // 0.1 x 4 gives the 0.4 expected after one frame.
  r.w.Frames(1);
  r.input->MovePointer({600, 300});  // a tenth of the height up
  r.w.Frames(1);
  EXPECT_NEAR(kr::Dot(cam->Position() - p0, cam->Forward()), 0.4f, 1e-2);
}

TEST(CamForTSTest, GlidesToTheChosenViewpointAndPGoesBackToTheFirst) {
  InputWorld r;
  std::vector<kr::Object*> views;
  for (int i = 0; i < 3; ++i) {
    kr::Object* v = r.E().CreateObject("View" + std::to_string(i));
    v->SetPosition({10.0f * float(i), 2, -5});
    v->SetEulerAngles({0, 45.0f * float(i), 0});
    views.push_back(v);
  }
  kr::Object* cam = r.E().CreateObject("ShowroomCamera");
  auto* ts = cam->AddComponent<CamForTS>();
  for (kr::Object* v : views) ts->Truck_CamPos.push_back(v);
  r.w.Seconds(5);
  EXPECT_EQ(CamForTS::Instance.Get(), ts);
  // The camera rests 0.5 along world x from its viewpoint: view 0 at x = 0 gives 0.5, and view 2
  // at x = 20 gives 20.5 although that view is turned by 90 degrees. Reaching the first view
  // unasked does not count as started.
  EXPECT_NEAR((cam->Position() - kr::Vec3{0.5f, 2, -5}).Length(), 0, 1e-2);
  EXPECT_FALSE(ts->IsStarted());

  ts->At_FirstTruck(7);  // no such viewpoint
  EXPECT_FALSE(ts->IsStarted());
  EXPECT_TRUE(r.E().Log().Contains("no viewpoint 7"));
  ts->At_FirstTruck(2);
  r.w.Seconds(5);
  EXPECT_TRUE(ts->IsStarted());
  EXPECT_NEAR((cam->Position() - kr::Vec3{20.5f, 2, -5}).Length(), 0, 1e-2);
  EXPECT_NEAR(cam->EulerAngles().y, 90, 0.1);

  r.input->TapKey(kr::Key::P);
  r.w.Seconds(5);
  EXPECT_NEAR((cam->Position() - kr::Vec3{0.5f, 2, -5}).Length(), 0, 1e-2);
}

TEST(CameraRenderingScriptTest, CullsTheSmallLayersNearAndTheRestAtTheFarPlane) {
  test::GameWorld w;
  kr::Object* o = w.E().CreateObject("MainCamera");
  auto* cam = o->AddComponent<kr::Camera>();
  // Set before the script's first frame, so that 500 is the far plane the script finds.
  cam->SetFarClipPlane(500);
  o->AddComponent<CameraRenderingScript>();
  w.Frames(1);
  // Entry 0 belongs to layer 25, so layer 27 expects near[2] = 40. The array needs kLayerCount -
  // 25 entries, or the loop would read past its end.
  const float near[] = {20, 30, 40, 50, 60, 100, 120};
  for (int layer = 0; layer < kr::Camera::kLayerCount; ++layer)
    EXPECT_FLOAT_EQ(cam->CullDistance(layer), layer < 25 ? 500.0f : near[layer - 25]) << "layer " << layer;
}

}  // namespace
}  // namespace kickramp
