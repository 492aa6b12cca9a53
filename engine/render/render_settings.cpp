#include "engine/render/render_settings.h"

#include "engine/core/engine.h"
#include "engine/core/registry.h"
#include "engine/render/renderer.h"

namespace kr {

KR_REGISTER_COMPONENT(RenderSettings) {
  t.Field("ambientSkyColor", &RenderSettings::ambientSkyColor);
  t.Field("ambientEquatorColor", &RenderSettings::ambientEquatorColor);
  t.Field("ambientGroundColor", &RenderSettings::ambientGroundColor);
  t.Field("skyTopColor", &RenderSettings::skyTopColor);
  t.Field("skyHorizonColor", &RenderSettings::skyHorizonColor);
  t.Field("skyBottomColor", &RenderSettings::skyBottomColor);
  t.Field("skyMaterial", &RenderSettings::skyMaterial);
  t.Field("sunSize", &RenderSettings::sunSize);
  t.Field("sunColor", &RenderSettings::sunColor);
  t.Field("cloudCover", &RenderSettings::cloudCover);
  t.Field("cloudColor", &RenderSettings::cloudColor);
  t.Field("fog", &RenderSettings::fog);
  t.Field("fogColor", &RenderSettings::fogColor);
  t.Field("fogStart", &RenderSettings::fogStart);
  t.Field("fogEnd", &RenderSettings::fogEnd);
}

void RenderSettings::OnActivate() {
  if (auto* r = GetEngine().GetService<Renderer>()) r->Add(*this);
}

void RenderSettings::OnDeactivate() {
  if (auto* r = GetEngine().GetService<Renderer>()) r->Remove(*this);
}

}  // namespace kr
