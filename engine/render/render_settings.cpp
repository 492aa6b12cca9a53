/*
 * Registers the fields of the scene look with the component registry and keeps the component in
 * the Renderer's list from activation to deactivation. With no Renderer service both hooks do
 * nothing; Renderer::Create later adds the instances already active.
 */
#include "engine/render/render_settings.h"

#include "engine/core/engine.h"
#include "engine/core/registry.h"
#include "engine/render/renderer.h"

namespace kr {

KR_REGISTER_COMPONENT(RenderSettings) {
  KR_FIELD(ambientSkyColor);
  KR_FIELD(ambientEquatorColor);
  KR_FIELD(ambientGroundColor);
  KR_FIELD(skyTopColor);
  KR_FIELD(skyHorizonColor);
  KR_FIELD(skyBottomColor);
  KR_FIELD(skyMaterial);
  KR_FIELD(sunSize);
  KR_FIELD(sunColor);
  KR_FIELD(cloudCover);
  KR_FIELD(cloudColor);
  KR_FIELD(fog);
  KR_FIELD(fogColor);
  KR_FIELD(fogStart);
  KR_FIELD(fogEnd);
}

void RenderSettings::OnActivate() {
  if (auto* r = GetEngine().GetService<Renderer>()) r->Add(*this);
}

void RenderSettings::OnDeactivate() {
  if (auto* r = GetEngine().GetService<Renderer>()) r->Remove(*this);
}

}  // namespace kr
