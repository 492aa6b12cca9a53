/*
 * Exposes MeshRenderer's settings by name, adds the component to the Renderer service on
 * activation and removes it on deactivation. Each property is bound to a getter and setter pair,
 * not to the field itself, so a change made by name passes through Changed() and raises Version().
 */
#include "engine/render/mesh_renderer.h"

#include "engine/core/engine.h"
#include "engine/core/registry.h"
#include "engine/render/renderer.h"

namespace kr {

// These numbers must follow the declaration order of MeshKind, whose enumerators have no explicit
// values: a kind inserted after Box would shift Wedge from 1 to 2 and all those after it.
KR_REGISTER_ENUM(MeshKind, {{"Box", 0}, {"Wedge", 1}, {"Cylinder", 2}, {"Sphere", 3}, {"Capsule", 4},
                            {"TorusSegment", 5}, {"Plane", 6}, {"Model", 7}});

KR_REGISTER_COMPONENT(MeshRenderer) {
  t.Property("mesh", &MeshRenderer::Mesh, &MeshRenderer::SetMesh);
  t.Property("size", &MeshRenderer::Size, &MeshRenderer::SetSize);
  t.Property("radius", &MeshRenderer::Radius, &MeshRenderer::SetRadius);
  t.Property("height", &MeshRenderer::Height, &MeshRenderer::SetHeight);
  t.Property("tubeRadius", &MeshRenderer::TubeRadius, &MeshRenderer::SetTubeRadius);
  t.Property("arc", &MeshRenderer::Arc, &MeshRenderer::SetArc);
  t.Property("segments", &MeshRenderer::Segments, &MeshRenderer::SetSegments);
  t.Property("model", &MeshRenderer::ModelAsset, &MeshRenderer::SetModelAsset);
  t.Property("part", &MeshRenderer::Part, &MeshRenderer::SetPart);
  t.Property("color", &MeshRenderer::GetColor, &MeshRenderer::SetColor);
  t.Property("texture", &MeshRenderer::TextureAsset, &MeshRenderer::SetTextureAsset);
  t.Property("textureOffset", &MeshRenderer::TextureOffset, &MeshRenderer::SetTextureOffset);
  t.Property("textureScale", &MeshRenderer::TextureScale, &MeshRenderer::SetTextureScale);
  t.Property("castShadows", &MeshRenderer::CastShadows, &MeshRenderer::SetCastShadows);
  t.Property("isStatic", &MeshRenderer::IsStatic, &MeshRenderer::SetStatic);
}

void MeshRenderer::OnActivate() {
  // With no Renderer service the component still activates, just unregistered.
  if (auto* r = GetEngine().GetService<Renderer>()) r->Add(*this);
}

void MeshRenderer::OnDeactivate() {
  if (auto* r = GetEngine().GetService<Renderer>()) r->Remove(*this);
}

}  // namespace kr
