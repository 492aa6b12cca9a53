/*
 * Registers the directional light's fields and keeps the light in the renderer's list while it is
 * active; without a Renderer service both hooks do nothing.
 */
#include "engine/render/light.h"

#include "engine/core/engine.h"
#include "engine/core/registry.h"
#include "engine/render/renderer.h"

namespace kr {

KR_REGISTER_COMPONENT(Light) {
  KR_FIELD(color);
  KR_FIELD(intensity);
  KR_FIELD(shadows);
}

Vec3 Light::Direction() const { return GetObject().Forward().Normalized(); }

void Light::OnActivate() {
  if (auto* r = GetEngine().GetService<Renderer>()) r->Add(*this);
}

void Light::OnDeactivate() {
  if (auto* r = GetEngine().GetService<Renderer>()) r->Remove(*this);
}

}  // namespace kr
