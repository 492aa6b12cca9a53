/*
 * Hands the picture from the follow camera to the finish camera when an object tagged as the
 * player enters the volume.
 */
#include "game/camera/trigger_for_finish_camera.h"

#include "engine/core/engine.h"
#include "engine/core/object.h"
#include "engine/core/registry.h"
#include "engine/physics/collider.h"
#include "engine/render/camera.h"

namespace kickramp {

KR_REGISTER_COMPONENT(TriggerForFinishCamera) {
  KR_FIELD(bChangeCameraPoint);
  KR_FIELD(mg_finishCamera).Required();
  KR_FIELD(cam_gameCamera);
}

void TriggerForFinishCamera::OnStart() {
  if (kr::Object* cam = GetEngine().FindWithTag("GameCamera")) cam_gameCamera = cam->GetComponent<kr::Camera>();
}

void TriggerForFinishCamera::OnTriggerEnter(kr::Collider& other) {
  if (other.GetObject().Tag() != "Player" || !bChangeCameraPoint) return;
  // Without a finish camera to show, disabling the follow camera would leave nothing drawing.
  kr::Object* fin = mg_finishCamera.Get();
  if (!fin) return;
  // The follow camera is optional here: if none was found at start or it has since gone, the
  // finish camera is still shown.
  if (kr::Camera* cam = cam_gameCamera.Get()) cam->SetEnabled(false);
  fin->SetActive(true);
}

}  // namespace kickramp
