/*
 * Adds up a v offset each frame and writes it to the renderer found at start. At 0.5 units per
 * second a 0.02 s frame adds 0.01. Without a renderer nothing scrolls.
 */
#include "game/level/scenery_uv_mapping.h"

#include "engine/core/engine.h"
#include "engine/core/registry.h"
#include "engine/render/mesh_renderer.h"

namespace kickramp {

KR_REGISTER_COMPONENT(UVMapping) { KR_FIELD(speedOfMapping); }

void UVMapping::OnStart() {
  _mat = GetComponent<kr::MeshRenderer>();
  if (kr::MeshRenderer* r = _mat.Get()) _newOffset = r->TextureOffset();
}

void UVMapping::OnFrame() {
  offstVal += static_cast<float>(GetEngine().GetTime().deltaTime) * speedOfMapping;
  if (kr::MeshRenderer* r = _mat.Get()) r->SetTextureOffset({_newOffset.x, offstVal});
}

}  // namespace kickramp
