// TriggerForFinishCamera: on a finish volume (tagged "Finish"). When the player's vehicle enters
// it, the follow camera (the Camera on the object tagged "GameCamera") is disabled and the finish
// camera object `mg_finishCamera` is shown; its FinishCameraHandler takes over from there.
// With `bChangeCameraPoint` false the finish keeps the follow camera, and the vehicle plays no
// finish effects either. Without `mg_finishCamera` the follow camera stays on, so the screen is
// never left without a camera.
#pragma once

#include "engine/core/component.h"
#include "engine/core/ref.h"

namespace kr {
class Camera;
class Collider;
class Object;
}  // namespace kr

namespace kickramp {

class TriggerForFinishCamera : public kr::Component {
  KR_REGISTRY_ACCESS;

 public:
  bool bChangeCameraPoint = true;
  kr::Ref<kr::Object> mg_finishCamera;  // inactive until the switch

  void OnStart() override;
  void OnTriggerEnter(kr::Collider& other) override;

 private:
  kr::Ref<kr::Camera> cam_gameCamera;  // found at start
};

}  // namespace kickramp
