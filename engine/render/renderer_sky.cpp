// Sky: a full-screen gradient or sky texture with the sun and clouds, drawn behind what the opaque
// pass left uncovered.
#include <algorithm>
#include <cmath>

#include "engine/render/light.h"

#include "engine/render/internal/renderer_impl.h"

namespace kr {

void Renderer::Impl::DrawSky(const Mat4& invViewProj, const RenderSettings& env) {
  gl.UseProgram(sky.id);
  gl.UniformMatrix4fv(sky.invViewProj, 1, GL_FALSE, invViewProj.m);
  gl.Uniform3f(sky.top, env.skyTopColor.r, env.skyTopColor.g, env.skyTopColor.b);
  gl.Uniform3f(sky.horizon, env.skyHorizonColor.r, env.skyHorizonColor.g, env.skyHorizonColor.b);
  gl.Uniform3f(sky.bottom, env.skyBottomColor.r, env.skyBottomColor.g, env.skyBottomColor.b);
  GLuint tex = 0;
  if (!env.skyMaterial.Empty()) {
    TexturePtr t = ContentTexture(env.skyMaterial.path, "RenderSettings.skyMaterial on " + env.GetObject().Path(), true);
    if (t) tex = TextureId(t);
  }
  gl.Uniform1i(sky.textured, tex ? 1 : 0);
  const Light* light = MainLight();
  Vec3 toSun = light ? -light->Direction() : Vec3{0, 1, 0};
  if (toSun.LengthSq() < 1e-6f) toSun = {0, 1, 0};
  toSun = toSun.Normalized();
  gl.Uniform3f(sky.sunDir, toSun.x, toSun.y, toSun.z);
  const float sunCos = light && env.sunSize > 0 ? std::cos(std::min(env.sunSize, 30.0f) * kDeg2Rad) : 1.0f;
  gl.Uniform4f(sky.sun, env.sunColor.r, env.sunColor.g, env.sunColor.b, sunCos);
  const float cover = Quality().shadows ? std::clamp(env.cloudCover, 0.0f, 1.0f) : 0.0f;  // levels 2 up
  gl.Uniform4f(sky.clouds, env.cloudColor.r, env.cloudColor.g, env.cloudColor.b, cover);
  gl.Uniform1f(sky.time, float(engine->GetTime().time));
  gl.Uniform1i(sky.tex, 0);
  gl.ActiveTexture(GL_TEXTURE0);
  gl.BindTexture(GL_TEXTURE_2D, tex ? tex : whiteTex);
  // Drawn after the opaque pass at the far plane, so only pixels nothing covers are shaded.
  gl.Enable(GL_DEPTH_TEST);
  gl.DepthFunc(GL_LEQUAL);
  gl.DepthMask(GL_FALSE);
  gl.Disable(GL_CULL_FACE);
  gl.BindVertexArray(emptyVao);
  gl.DrawArrays(GL_TRIANGLES, 0, 3);
  ++stats.drawCalls;
  ++stats.triangles;
  gl.DepthMask(GL_TRUE);
}

}  // namespace kr
