#include "game/camera/camera_effects.h"

#include <algorithm>
#include <cmath>

#include "engine/core/engine.h"
#include "engine/core/registry.h"
#include "engine/render/camera.h"
#include "game/camera/camera_smooth_follow.h"

namespace kickramp {

KR_REGISTER_COMPONENT(CameraEffects) {
  KR_FIELDS(widenFrom, widenFull, maxWiden, shakeTime, shakeSize);
}

float CameraEffects::WidenAt(float kmh) const {
  if (widenFull <= widenFrom) return kmh >= widenFrom ? maxWiden : 0.0f;
  float t = std::clamp((kmh - widenFrom) / (widenFull - widenFrom), 0.0f, 1.0f);
  return maxWiden * t * t * (3 - 2 * t);
}

void CameraEffects::Shake(float strength) {
  strength = std::clamp(strength, 0.0f, 1.0f);
  if (Shaking() && strength < shake_strength_) return;
  shake_strength_ = strength;
  shake_left_ = shakeTime;
}

void CameraEffects::OnStart() {
  camera_ = GetObject().GetComponent<kr::Camera>();
}

// Takes this component's additions back before the frame's other work, so the follow camera and
// the views only ever see (and damp from) the undisturbed camera.
void CameraEffects::OnFrame() {
  kr::Camera* cam = camera_.Get();
  if (!cam) return;
  kr::Object& self = GetObject();
  self.SetPosition(self.Position() - applied_shake_);
  applied_shake_ = {};
  cam->SetFieldOfView(cam->FieldOfView() - applied_widen_);
  applied_widen_ = 0;
}

void CameraEffects::OnLateFrame() {
  kr::Camera* cam = camera_.Get();
  if (!cam) return;
  kr::Object& self = GetObject();
  const float dt = float(GetEngine().GetTime().deltaTime);

  // Speed from the followed object's movement, so it works for any target (a body or not).
  float kmh = 0;
  CameraSmoothFollow* follow = self.GetComponent<CameraSmoothFollow>();
  kr::Object* target = follow ? follow->target.Get() : nullptr;
  if (target && dt > 0) {
    kr::Vec3 p = target->Position();
    if (has_last_) kmh = kr::Distance(p, last_target_) / dt * 3.6f;
    last_target_ = p;
    has_last_ = true;
  } else {
    has_last_ = false;
  }
  // Eased towards the widening for this speed, so a jump in speed does not jolt the picture.
  widen_ += (WidenAt(kmh) - widen_) * std::min(1.0f, dt * 3.0f);
  const float before = cam->FieldOfView();
  cam->SetFieldOfView(before + widen_);
  applied_widen_ = cam->FieldOfView() - before;

  // The follow camera has placed the camera this frame; the shake is an offset on top of that.
  kr::Vec3 offset{};
  if (shake_left_ > 0 && dt > 0) {
    shake_left_ = std::max(0.0f, shake_left_ - dt);
    const float fade = shake_left_ / std::max(shakeTime, 1e-3f);
    const float t = float(GetEngine().GetTime().time);
    const float a = shakeSize * shake_strength_ * fade;
    offset = self.Up() * (a * std::sin(t * 47.0f)) + self.Right() * (a * 0.6f * std::sin(t * 31.0f + 1.3f));
  }
  self.SetPosition(self.Position() + offset);
  applied_shake_ = offset;
}

}  // namespace kickramp
