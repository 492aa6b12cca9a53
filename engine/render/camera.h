// Camera: a view of the scene. Every enabled camera draws, in order of `depth` (lowest first),
// into the same frame; the interface overlay is drawn after all of them. The camera looks along its
// object's +z with +y up; its object's scale is ignored.
#pragma once

#include <vector>

#include "engine/core/component.h"
#include "engine/core/math.h"

namespace kr {

// What a camera does to the frame before it draws.
enum class CameraClear { Skybox, SolidColor, DepthOnly, Nothing };

class Camera : public Component {
 public:
  static constexpr int kLayerCount = 32;

  float fieldOfView = 60.0f;     // vertical, degrees
  float nearClipPlane = 0.3f;    // metres
  float farClipPlane = 1000.0f;  // metres
  // Per object layer: objects further than this from the camera are not drawn; 0 means the far
  // clip plane. Exactly kLayerCount entries (a shorter list is reported and padded with 0).
  std::vector<float> layerCullDistances = std::vector<float>(kLayerCount, 0.0f);
  float depth = 0;  // draw order among cameras, lowest first
  CameraClear clearFlags = CameraClear::Skybox;
  Color backgroundColor{0.19f, 0.30f, 0.47f, 1};  // SolidColor clear

  void SetFieldOfView(float degrees);  // clamped to [1, 179]
  float FieldOfView() const { return fieldOfView; }
  void SetFarClipPlane(float metres);  // kept beyond the near plane
  float FarClipPlane() const { return farClipPlane; }
  void SetLayerCullDistances(std::vector<float> distances);
  // The distance beyond which objects of `layer` are culled.
  float CullDistance(int layer) const;

  Mat4 ViewMatrix() const;                    // world to view (view looks along +z)
  Mat4 ProjectionMatrix(float aspect) const;  // view to clip, OpenGL depth range

  void OnActivate() override;
  void OnDeactivate() override;

 private:
  void Validate();
};

}  // namespace kr
