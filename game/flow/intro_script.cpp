/*
 * Moves the intro object to its end point with a tween, spins the rotator each frame, and then
 * swaps the dummy for the real car. OnReachingPoint does the whole handover and is reached from
 * the tween's completion or, without a tween service, directly from OnStart.
 */
#include "game/flow/intro_script.h"

#include "engine/core/engine.h"
#include "engine/core/registry.h"
#include "engine/physics/rigid_body.h"
#include "engine/tween/tween_service.h"
#include "engine/vehicle/vehicle_physics_controller.h"
#include "game/camera/camera_smooth_follow.h"
#include "game/vehicle/vehicle_controller.h"

namespace kickramp {

namespace {
constexpr double kDriveInSeconds = 5.0;
constexpr float kRotatorDegreesPerSecond = 1000.0f;
// The follow camera's view once the car is live, metres.
constexpr float kCameraDistance = 10.0f;
constexpr float kCameraHeight = 6.0f;
}  // namespace

void IntroScript::OnStart() {
  auto* tweens = GetEngine().GetService<kr::TweenService>();
  if (!tweens) {
    Log().Warning("IntroScript: no tween service; the car takes over at once");
    OnReachingPoint();
    return;
  }
  // Just the z axis is moved, so the zeros given for x and y do not pull the object sideways or
  // down.
  tweens->MoveTo(*this, {0, 0, 0},
                 {.time = kDriveInSeconds, .ease = kr::Ease::Linear, .axes = kr::Axes::Z,
                  .onComplete = [this] { OnReachingPoint(); }});
}

void IntroScript::OnFrame() {
  // Scaled by the frame time to keep the speed independent of the frame rate: a 0.02 s frame turns
  // it by 20 degrees.
  if (kr::Object* r = objRotator.Get())
    r->Rotate({0, kRotatorDegreesPerSecond * static_cast<float>(GetEngine().GetTime().deltaTime), 0});
}

void IntroScript::OnReachingPoint() {
  kr::Object* c = car.Get();
  if (c) c->SetActive(true);
  if (kr::Object* d = carDummy.Get()) d->SetActive(false);
  // Without a car the dummy is still hidden, but there is nothing to hand control to.
  if (!c) return;
  // Detached so that the intro object no longer carries the car once physics moves it.
  c->SetParent(nullptr, true);
  if (auto* body = c->GetComponent<kr::RigidBody>()) {
    body->SetKinematic(false);
    body->SetUseGravity(true);
  }
  if (auto* controller = c->GetComponent<kr::VehiclePhysicsController>()) controller->canControl = true;
  if (auto* vehicle = c->GetComponent<VehicleController>())
    if (CameraSmoothFollow* cam = vehicle->_camScript.Get()) {
      cam->ChangeTarget(c);
      cam->UpdateCameraDistanceVal(kCameraDistance);
      cam->UpdateCameraHeightVal(kCameraHeight);
    }
}

KR_REGISTER_COMPONENT(IntroScript) {
  KR_REQUIRED_FIELDS(car, carDummy, objRotator);
  KR_OP(OnReachingPoint);
}

}  // namespace kickramp
