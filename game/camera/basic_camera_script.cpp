/*
 * Each late frame the camera's yaw and height ease towards the target's, and its position is
 * rebuilt from them at the fixed distance. The camera's own pose is the only state carried between
 * frames.
 */
#include "game/camera/basic_camera_script.h"

#include "engine/core/engine.h"
#include "engine/core/object.h"
#include "engine/core/registry.h"
#include "game/camera/camera_math.h"

namespace kickramp {

namespace {
constexpr float kDamping = 4;     // per second, yaw and height
constexpr float kHeight = 2.4f;   // metres above the target
constexpr float kDistance = 5;    // metres behind it
}  // namespace

KR_REGISTER_COMPONENT(BasicCameraScript) { KR_FIELD(target); }

void BasicCameraScript::OnLateFrame() {
  kr::Object* tgt = target.Get();
  if (!tgt) return;
  kr::Object& cam = GetObject();
  const float step = static_cast<float>(GetEngine().GetTime().deltaTime) * kDamping;
  const kr::Vec3 tp = tgt->Position();
  const float yaw = LerpAngle(cam.EulerAngles().y, tgt->EulerAngles().y, step);
  // Without the clamp, a frame longer than 0.25 s would give a step above 1 and carry the height
  // past its goal.
  const float y = kr::Lerp(cam.Position().y, tp.y + kHeight, kr::Clamp01(step));
  kr::Vec3 pos = tp - (kr::Quat::Euler({0, yaw, 0}) * kr::Vec3::Forward()) * kDistance;
  pos.y = y;
  cam.SetPosition(pos);
  cam.LookAt(tp);
}

}  // namespace kickramp
