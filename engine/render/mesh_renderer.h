// MeshRenderer: draws a primitive mesh, or one part of a model file, with a material at its
// object's transform. Model parts have levels of detail: a moving renderer takes the coarser ones
// as it gets small on screen, a static one takes the level the render quality asks for.
//
// Static renderers (isStatic) that share a material are merged into one vertex buffer when a
// scene is switched in (and whenever new static renderers appear), so a course of hundreds of
// pieces costs a handful of draw calls. A static renderer that later moves, changes its shape or
// material, or is deactivated leaves its batch and from then on draws on its own.
//
// Every change goes through the setters (scene files and scripts use them too) so the renderer
// sees it by Version().
#pragma once

#include <cstdint>

#include "engine/core/component.h"
#include "engine/core/value.h"
#include "engine/render/material.h"
#include "engine/render/mesh.h"

namespace kr {

class Renderer;

class MeshRenderer : public Component {
 public:
  const MeshShape& Shape() const { return shape_; }
  void SetShape(const MeshShape& s) { shape_ = s; Changed(); }
  MeshKind Mesh() const { return shape_.kind; }
  void SetMesh(MeshKind k) { shape_.kind = k; Changed(); }
  Vec3 Size() const { return shape_.size; }
  void SetSize(Vec3 s) { shape_.size = s; Changed(); }
  float Radius() const { return shape_.radius; }
  void SetRadius(float r) { shape_.radius = r; Changed(); }
  float Height() const { return shape_.height; }
  void SetHeight(float h) { shape_.height = h; Changed(); }
  float TubeRadius() const { return shape_.tubeRadius; }
  void SetTubeRadius(float r) { shape_.tubeRadius = r; Changed(); }
  float Arc() const { return shape_.arc; }
  void SetArc(float degrees) { shape_.arc = degrees; Changed(); }
  int Segments() const { return shape_.segments; }
  void SetSegments(int n) { shape_.segments = n; Changed(); }
  // Used when the mesh kind is Model: the .glb content path and the name of the part to draw.
  AssetRef ModelAsset() const { return AssetRef{shape_.model}; }
  void SetModelAsset(AssetRef m) { shape_.model = std::move(m.path); Changed(); }
  std::string Part() const { return shape_.part; }
  void SetPart(std::string p) { shape_.part = std::move(p); Changed(); }

  const Material& GetMaterial() const { return material_; }
  void SetMaterial(const Material& m) { material_ = m; Changed(); }
  Color GetColor() const { return material_.color; }
  void SetColor(Color c) { material_.color = c; Changed(); }
  AssetRef TextureAsset() const { return AssetRef{material_.texture}; }
  void SetTextureAsset(AssetRef t) { material_.texture = std::move(t.path); Changed(); }
  // Main texture offset in texture units; not wrapped, so it may grow for ever.
  Vec2 TextureOffset() const { return material_.textureOffset; }
  void SetTextureOffset(Vec2 o) { material_.textureOffset = o; Changed(); }
  Vec2 TextureScale() const { return material_.textureScale; }
  void SetTextureScale(Vec2 s) { material_.textureScale = s; Changed(); }
  bool CastShadows() const { return material_.castShadows; }
  void SetCastShadows(bool c) { material_.castShadows = c; Changed(); }
  bool IsStatic() const { return static_; }
  void SetStatic(bool s) { static_ = s; Changed(); }

  // Bumped by every setter.
  std::uint64_t Version() const { return version_; }

  void OnActivate() override;
  void OnDeactivate() override;

 private:
  friend class Renderer;
  void Changed() { ++version_; }

  MeshShape shape_;
  Material material_;
  bool static_ = false;
  std::uint64_t version_ = 1;
  // Renderer bookkeeping: index in its list, and the static batch this renderer is drawn by.
  int slot_ = -1;
  int batch_ = -1;
  bool left_batch_ = false;  // moved or changed after batching: draws on its own from then on
  const void* mesh_ = nullptr;  // the renderer's shared mesh for shape_, valid while version_ matches
  std::uint64_t mesh_version_ = 0;
  std::uint64_t batched_version_ = 0;
  unsigned long long batched_transform_ = 0;
};

}  // namespace kr
