// CameraSmoothFollow: the game scene's main camera, following the player's vehicle in one of three
// views. It lives on the camera object (tagged "GameCamera") next to its Camera.
//
// Views (placed in OnLateFrame, after every OnFrame, so the camera sees the vehicle's final pose):
//  - MoveCamera: a damped chase view `distance` behind and `height` above the target, turning
//    with `rotationDamping` and rising with `heightDamping` (rates per second);
//  - CP1: a hood view 1.5 m above the target looking 5 m ahead; distance and height are ignored;
//  - CP2: a smoothed high chase view, 5 x `distance` behind and `height` above, its yaw smoothed
//    over `smooth` seconds and its position closing at `updateSpeed` per second.
// Distance and height are tweened by the course zones (UpdateCameraDistanceVal/HeightVal, 2 s,
// game time, so they pause with the time scale); the camera button sets them at once.
//
// `_instance` is the camera of the scene created last; callers check it before use.
#pragma once

#include "engine/core/component.h"
#include "engine/core/math.h"
#include "engine/core/ref.h"
#include "engine/script/script_statics.h"

namespace kr {
class Object;
}

namespace kickramp {

class CameraSmoothFollow : public kr::Component {
  KR_REGISTRY_ACCESS;

 public:
  enum class eCameraMode : int { MoveCamera = 0, CP1 = 1, CP2 = 2 };

  // One step of the camera button's cycle: the view it leads to and the values it sets at once.
  struct ViewPreset {
    eCameraMode mode;
    float distance;
    float height;
    float fieldOfView;  // degrees
  };
  // MoveCamera -> CP1 (7, 3) -> CP2 (4, 10) -> MoveCamera (7, 3), field of view 60 throughout. A mode
  // outside the three (a bad scene value) goes back to MoveCamera.
  static ViewPreset NextView(eCameraMode from);

  KR_INSTANCE_SLOT(CameraSmoothFollow, _instance, {.fill = kr::kAtCreate});

  eCameraMode mMode = eCameraMode::MoveCamera;
  kr::Ref<kr::Object> target;
  float smooth = 0.01f;      // seconds, yaw smoothing of CP2
  float distance = 25;       // metres
  float height = 0;          // metres
  float rotationDamping = 3; // per second, MoveCamera
  float heightDamping = 2;   // per second, MoveCamera

  // Tweens `distance` (`height`) to the new value over 2 s, linear; each call starts its own tween.
  void UpdateCameraDistanceVal(float newDis);
  void UpdateCameraHeightVal(float newDis);
  void ChangeDistance(float value) { distance = value; }
  void ChangeHeight(float value) { height = value; }
  void ChangeTarget(kr::Object* newTarget) { target = newTarget; }
  // `posTrans` is accepted for the callers' sake and not used.
  void ChangeModeOfCamera(eCameraMode newMode, kr::Object* posTrans = nullptr);
  // The camera button: next view of the cycle, its distance, height and field of view at once.
  void OnCameraButtonChnageCameraPoint();

  void OnLateFrame() override;

 private:
  // Tweens from `from` to `to` over kTweenSeconds through `change`; without a tween service the
  // value is set at once.
  void TweenValue(float from, float to, void (CameraSmoothFollow::*change)(float));
  void PlaceMoveCamera(kr::Object& cam, const kr::Object& tgt, float dt);
  void PlaceHoodView(kr::Object& cam, const kr::Object& tgt);
  void PlaceHighChase(kr::Object& cam, const kr::Object& tgt, float dt);

  float yVelocity = 0;     // degrees per second kept by the CP2 yaw smoothing
  float updateSpeed = 3.5f;
};

}  // namespace kickramp
