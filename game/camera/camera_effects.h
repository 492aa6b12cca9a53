// CameraEffects: on the game camera, after its follow camera. The field of view widens with the
// followed vehicle's speed (by up to `maxWiden` degrees from `widenFrom` km/h to `widenFull` km/h),
// on top of whatever the camera's own views set, and a hard landing gives a short shake.
#pragma once

#include "engine/core/component.h"
#include "engine/core/math.h"
#include "engine/core/ref.h"
#include "engine/script/script_statics.h"

namespace kr {
class Camera;
}

namespace kickramp {

class CameraEffects : public kr::Component {
 public:
  KR_INSTANCE_SLOT(CameraEffects, _instance, {.fill = kr::kAtStart});

  float widenFrom = 80;    // km/h
  float widenFull = 300;   // km/h
  float maxWiden = 14;     // degrees
  float shakeTime = 0.35f; // seconds of game time
  float shakeSize = 0.35f; // metres at strength 1

  // Degrees added to the field of view at `kmh`: 0 up to widenFrom, rising smoothly to maxWiden.
  float WidenAt(float kmh) const;
  // Starts a shake of `strength` 0..1 (a stronger one replaces a weaker one in progress).
  void Shake(float strength);
  bool Shaking() const { return shake_left_ > 0; }

  void OnStart() override;
  void OnFrame() override;
  void OnLateFrame() override;

 private:
  kr::Ref<kr::Camera> camera_;
  float widen_ = 0;           // degrees, eased
  float applied_widen_ = 0;   // degrees added to the camera since this frame's OnFrame
  kr::Vec3 applied_shake_{};  // metres the camera was moved since this frame's OnFrame
  float shake_left_ = 0, shake_strength_ = 0;
  kr::Vec3 last_target_{};
  bool has_last_ = false;
};

}  // namespace kickramp
