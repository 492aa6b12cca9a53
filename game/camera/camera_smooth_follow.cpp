/*
 * Each late frame the mode picks one placement routine, which reads the distance and height that
 * tweens and the camera button change between frames. The two chase views damp from the camera's
 * current pose, so after a switch of view they start from wherever the last one left it.
 */
#include "game/camera/camera_smooth_follow.h"

#include "engine/script/script_statics.h"

#include "engine/core/engine.h"
#include "engine/core/object.h"
#include "engine/core/registry.h"
#include "engine/render/camera.h"
#include "engine/tween/tween_service.h"
#include "game/camera/camera_math.h"

namespace kickramp {

namespace {
constexpr double kTweenSeconds = 2.0;
}

// These numbers repeat the values of the enumeration and must change with them.
static const kr::EnumRegistrar<CameraSmoothFollow::eCameraMode> kCameraModeNames(
    "CameraSmoothFollow.eCameraMode", {{"MoveCamera", 0}, {"CP1", 1}, {"CP2", 2}});

KR_REGISTER_COMPONENT(CameraSmoothFollow) {
  KR_FIELDS(mMode, target, smooth, distance, height, rotationDamping, heightDamping, updateSpeed, yVelocity);
  KR_OPS(ChangeModeOfCamera, UpdateCameraDistanceVal, UpdateCameraHeightVal, ChangeDistance, ChangeHeight,
         ChangeTarget, OnCameraButtonChnageCameraPoint);
}

CameraSmoothFollow::ViewPreset CameraSmoothFollow::NextView(eCameraMode from) {
  switch (from) {
    case eCameraMode::MoveCamera:
      return {eCameraMode::CP1, 7, 3, 60};
    case eCameraMode::CP1:
      return {eCameraMode::CP2, 4, 10, 60};
    case eCameraMode::CP2:
      break;
  }
  return {eCameraMode::MoveCamera, 7, 3, 60};
}

void CameraSmoothFollow::UpdateCameraDistanceVal(float newDis) {
  TweenValue(distance, newDis, &CameraSmoothFollow::ChangeDistance);
}

void CameraSmoothFollow::UpdateCameraHeightVal(float newDis) {
  TweenValue(height, newDis, &CameraSmoothFollow::ChangeHeight);
}

void CameraSmoothFollow::TweenValue(float from, float to, void (CameraSmoothFollow::*change)(float)) {
  auto* tw = GetEngine().GetService<kr::TweenService>();
  if (!tw) {
    (this->*change)(to);
    return;
  }
  // The start value is the one read at the call. The callback holds a plain `this`, so it may run
  // only while the component exists.
  tw->Value(*this, from, to, {.time = kTweenSeconds, .ease = kr::Ease::Linear},
            [this, change](float v) { (this->*change)(v); });
}

void CameraSmoothFollow::ChangeModeOfCamera(eCameraMode newMode, kr::Object*) {
  // Distance, height and field of view stay as they were: entering CP2 with distance 25 aims 125 m
  // behind the target.
  if (mMode != newMode) mMode = newMode;
}

void CameraSmoothFollow::OnCameraButtonChnageCameraPoint() {
  if (mMode == eCameraMode::MoveCamera) Log().Info("+++ move camera");
  const ViewPreset next = NextView(mMode);
  mMode = next.mode;
  distance = next.distance;
  height = next.height;
  if (auto* cam = GetComponent<kr::Camera>()) cam->SetFieldOfView(next.fieldOfView);
}

void CameraSmoothFollow::OnLateFrame() {
  kr::Object* tgt = target.Get();
  if (!tgt) return;
  const float dt = static_cast<float>(GetEngine().GetTime().deltaTime);
  kr::Object& cam = GetObject();
  // A mode outside the three matches no case and the camera stays put until the mode is changed.
  switch (mMode) {
    case eCameraMode::MoveCamera:
      PlaceMoveCamera(cam, *tgt, dt);
      break;
    case eCameraMode::CP1:
      PlaceHoodView(cam, *tgt);
      break;
    case eCameraMode::CP2:
      PlaceHighChase(cam, *tgt, dt);
      break;
  }
}

void CameraSmoothFollow::PlaceMoveCamera(kr::Object& cam, const kr::Object& tgt, float dt) {
  const kr::Vec3 tp = tgt.Position();
  const float wantedYaw = tgt.EulerAngles().y;
  const float wantedHeight = tp.y + height;
  const kr::Vec3 cp = cam.Position();
  const float yaw = LerpAngle(cam.EulerAngles().y, wantedYaw, rotationDamping * dt);
  const float y = kr::Lerp(cp.y, wantedHeight, kr::Clamp01(heightDamping * dt));
  kr::Vec3 pos = tp - (kr::Quat::Euler({0, yaw, 0}) * kr::Vec3::Forward()) * distance;
  // The offset is level because it uses yaw alone, so the damped height has to be written in
  // separately.
  pos.y = y;
  cam.SetPosition(pos);
  cam.LookAt(tp);
}

// Nothing is damped here, so the view is rigid. The look point is 0.5 m lower than the camera and
// 5 m ahead, a slight downward tilt, and passing the target's up vector makes the picture roll
// with it.
void CameraSmoothFollow::PlaceHoodView(kr::Object& cam, const kr::Object& tgt) {
  const kr::Vec3 tp = tgt.Position();
  const kr::Vec3 up = tgt.Up();
  cam.SetPosition(tp + up * 1.5f);
  cam.LookAt(tp + tgt.Forward() * 5.0f + up * 1.0f, up);
}

void CameraSmoothFollow::PlaceHighChase(kr::Object& cam, const kr::Object& tgt, float dt) {
  const kr::Vec3 tp = tgt.Position();
  const float yaw = SmoothDampAngle(cam.EulerAngles().y, tgt.EulerAngles().y, yVelocity, smooth, dt);
  // The offset turns with the yaw alone, so a tilting target does not swing the camera. At the
  // button's values of 4 and 10 this is 20 m behind and 10 m above.
  const kr::Vec3 wanted = tp + kr::Quat::Euler({0, yaw, 0}) * kr::Vec3{0, height, distance * -5.0f};
  cam.SetPosition(kr::Lerp(cam.Position(), wanted, kr::Clamp01(dt * updateSpeed)));
  cam.LookAt(tp);
}

}  // namespace kickramp
