/*
 * Turns an object's pose and the lens fields into view and projection matrices, and tells the
 * renderer which cameras are active. Activation repairs bad fields before registering, and
 * deactivation unregisters. The fields are public and can change afterwards, so the projection
 * guards its inputs again.
 */
#include "engine/render/camera.h"

#include <algorithm>
#include <cmath>

#include "engine/core/engine.h"
#include "engine/core/registry.h"
#include "engine/render/renderer.h"

namespace kr {

KR_REGISTER_ENUM(CameraClear, {{"Skybox", 0}, {"SolidColor", 1}, {"DepthOnly", 2}, {"Nothing", 3}});

KR_REGISTER_COMPONENT(Camera) {
  KR_FIELD(fieldOfView);
  KR_FIELD(nearClipPlane);
  KR_FIELD(farClipPlane);
  KR_FIELD(layerCullDistances);
  KR_FIELD(depth);
  KR_FIELD(clearFlags);
  KR_FIELD(backgroundColor);
}

// NaN and infinity become 60, since a clamp would let NaN through; 200 becomes 179.
void Camera::SetFieldOfView(float degrees) {
  fieldOfView = std::isfinite(degrees) ? std::clamp(degrees, 1.0f, 179.0f) : 60.0f;
}

void Camera::SetFarClipPlane(float metres) {
  farClipPlane = std::isfinite(metres) ? std::max(metres, nearClipPlane + 0.01f) : 1000.0f;
}

// Validate runs over the whole camera, so this may also repair and log the planes or the field of
// view.
void Camera::SetLayerCullDistances(std::vector<float> distances) {
  layerCullDistances = std::move(distances);
  Validate();
}

float Camera::CullDistance(int layer) const {
  if (layer < 0 || std::size_t(layer) >= layerCullDistances.size()) return farClipPlane;
  float d = layerCullDistances[std::size_t(layer)];
  // An entry can only shorten the view: 2000 with a far plane of 1000 gives 1000.
  return d > 0 ? std::min(d, farClipPlane) : farClipPlane;
}

Mat4 Camera::ViewMatrix() const {
  const Object& o = GetObject();
  return Mat4::TRS(o.Position(), o.Rotation(), Vec3::One()).Inverse();
}

Mat4 Camera::ProjectionMatrix(float aspect) const {
  // Falls back silently and leaves the fields alone: near 0.3 with far 0.1 is projected with far
  // 1.3.
  float n = nearClipPlane > 0 ? nearClipPlane : 0.3f;
  float f = farClipPlane > n ? farClipPlane : n + 1.0f;
  float fov = fieldOfView > 0 && fieldOfView < 180 ? fieldOfView : 60.0f;
  return Mat4::Perspective(fov, aspect > 0 ? aspect : 1.0f, n, f);
}

void Camera::Validate() {
  const std::string where = " on " + GetObject().Path();
  if (layerCullDistances.size() != std::size_t(kLayerCount)) {
    Log().Error("Camera.layerCullDistances" + where + ": expected " + std::to_string(kLayerCount) +
                " distances, got " + std::to_string(layerCullDistances.size()) +
                "; missing layers use the far clip plane");
    // A longer list is cut to size here as well.
    layerCullDistances.resize(kLayerCount, 0.0f);
  }
  // The negated comparisons also catch NaN. Near is repaired first because the far check depends
  // on it.
  if (!(nearClipPlane > 0)) {
    Log().Error("Camera.nearClipPlane" + where + ": must be above 0, got " + std::to_string(nearClipPlane) + "; using 0.3");
    nearClipPlane = 0.3f;
  }
  if (!(farClipPlane > nearClipPlane)) {
    Log().Error("Camera.farClipPlane" + where + ": must be beyond nearClipPlane, got " + std::to_string(farClipPlane) +
                "; using 1000");
    farClipPlane = std::max(1000.0f, nearClipPlane + 1.0f);
  }
  if (!(fieldOfView >= 1 && fieldOfView <= 179)) {
    Log().Error("Camera.fieldOfView" + where + ": must be within [1, 179] degrees, got " + std::to_string(fieldOfView) +
                "; clamped");
    SetFieldOfView(fieldOfView);
  }
}

void Camera::OnActivate() {
  Validate();
  // Without a renderer service the camera is still validated, just not registered.
  if (auto* r = GetEngine().GetService<Renderer>()) r->Add(*this);
}

void Camera::OnDeactivate() {
  if (auto* r = GetEngine().GetService<Renderer>()) r->Remove(*this);
}

}  // namespace kr
