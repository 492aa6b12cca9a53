/*
 * Builds a full table of layer distances and hands it to the Camera once at start; an object
 * without a Camera is left alone.
 */
#include "game/camera/camera_rendering_script.h"

#include "engine/core/object.h"
#include "engine/core/registry.h"
#include "engine/render/camera.h"

namespace kickramp {

KR_REGISTER_COMPONENT(CameraRenderingScript) {}

std::vector<float> CameraRenderingScript::CullDistances() {
  std::vector<float> d(kr::Camera::kLayerCount, 0.0f);
  const float kFar[] = {20, 30, 40, 50, 60, 100, 120};
  // The last index written is 31, the end of the table.
  for (int i = 0; i < 7; ++i) d[static_cast<std::size_t>(25 + i)] = kFar[i];
  return d;
}

void CameraRenderingScript::OnStart() {
  if (auto* cam = GetComponent<kr::Camera>()) cam->SetLayerCullDistances(CullDistances());
}

}  // namespace kickramp
