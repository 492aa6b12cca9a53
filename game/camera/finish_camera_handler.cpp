/*
 * Turns the finish camera towards the player and widens its view a little each frame, after
 * slowing the game for a moment. OnActivate collects the references that OnFrame reads later, so a
 * lost player or camera only skips its own part of the frame. The timed routine and OnDeactivate
 * share slowMotion_, which tells the latter whether the time scale still has to be restored.
 */
#include "game/camera/finish_camera_handler.h"

#include "engine/core/engine.h"
#include "engine/core/math.h"
#include "engine/core/object.h"
#include "engine/core/registry.h"
#include "engine/render/camera.h"
#include "engine/render/particle_system.h"

namespace kickramp {

namespace {

constexpr const char* kFinishCamTag = "FinishCam";

// Both parameters are taken by value because a coroutine keeps such copies across its waits, while
// a reference could outlive the component it points into.
kr::Routine PlayEffects(FinishType type, std::vector<kr::Ref<kr::ParticleSystem>> effects) {
  if (type == FinishType::None) co_return;
  for (const auto& fx : effects) {
    co_await kr::WaitSeconds(FinishCameraHandler::kEffectInterval);
    if (kr::ParticleSystem* p = fx.Get()) p->Play();
  }
}

}  // namespace

KR_REGISTER_COMPONENT(FinishCameraHandler) {
  KR_FIELDS(mf_rotSpeed, mf_zoomSpeed, mi_maxFOV, enum_finishType, mpart_arrayEffect, cam_finish, mt_pivot,
            mt_player);
  KR_OP(ZoomOutCamera);
}

FinishCameraHandler* FinishCameraHandler::Find(const kr::Engine& engine) {
  if (kr::Object* o = engine.FindWithTag(kFinishCamTag))
    if (auto* h = o->GetComponent<FinishCameraHandler>()) return h;
  // Reached when the tag lookup gives no object or one without this component; the tag is compared
  // here too, so a handler on a differently tagged object is not returned.
  for (FinishCameraHandler* h : engine.FindAll<FinishCameraHandler>(true))
    if (h->GetObject().Tag() == kFinishCamTag) return h;
  return nullptr;
}

kr::Routine FinishCameraHandler::PlayEffectAnimation() const { return PlayEffects(enum_finishType, mpart_arrayEffect); }

void FinishCameraHandler::OnActivate() {
  kr::Engine& e = GetEngine();
  mt_pivot = GetObject().Parent();
  mt_player = e.FindWithTag("Player");
  cam_finish = GetComponent<kr::Camera>();
  e.SetTimeScale(kSlowMotionScale);
  slowMotion_ = true;
  StartRoutine(TimeScaleNormal(kSlowMotionSeconds));
}

// Leaving the scene (or hiding the camera) before the second is up must not leave the game slowed.
void FinishCameraHandler::OnDeactivate() {
  if (slowMotion_) EndSlowMotion();
}

kr::Routine FinishCameraHandler::TimeScaleNormal(double seconds) {
  co_await kr::WaitSeconds(seconds);
  EndSlowMotion();
}

void FinishCameraHandler::EndSlowMotion() {
  slowMotion_ = false;
  GetEngine().SetTimeScale(1.0);
}

void FinishCameraHandler::OnFrame() {
  if (kr::Object* player = mt_player.Get()) {
    kr::Object& self = GetObject();
    const kr::Vec3 to = player->Position() - self.Position();
    if (to.Length() > 1e-4f) {
      const float dt = static_cast<float>(GetEngine().GetTime().deltaTime);
      const kr::Quat want = kr::Quat::LookRotation(to.Normalized());
      self.SetRotation(kr::Quat::Slerp(self.Rotation(), want, kr::Clamp01(dt * mf_rotSpeed)));
    }
  }
  ZoomOutCamera();
}

void FinishCameraHandler::ZoomOutCamera() {
  kr::Camera* cam = cam_finish.Get();
  if (!cam) return;
  const float dt = static_cast<float>(GetEngine().GetTime().deltaTime);
  // Each frame covers a fraction of the remaining gap: from 60 degrees towards 80 at speed 1, a
  // 0.1 s frame gives 62. The clamp keeps a long frame from overshooting.
  cam->SetFieldOfView(kr::Lerp(cam->FieldOfView(), mi_maxFOV, kr::Clamp01(dt * mf_zoomSpeed)));
}

}  // namespace kickramp
