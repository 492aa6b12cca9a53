// Internal to engine/render: the renderer's shader programs and the locations of their uniforms,
// looked up once after linking. Included by the module's .cpp files only.
#pragma once

#include "engine/render/gl_functions.h"

namespace kr::render_internal {

struct LitProgram {
  GLuint id = 0;
  GLint model, normalMat, viewProj, lightViewProj, uvScale, uvOffset, color, tex, textured, shadowMap, shadowMode, shadowTexel,
      lightDir, lightColor, ambSky, ambEquator, ambGround, cameraPos, fogOn, fogColor, fogRange;
  void Locate(const Gl& gl);
};
struct DepthProgram {
  GLuint id = 0;
  GLint model, lightViewProj;
  void Locate(const Gl& gl);
};
struct SkyProgram {
  GLuint id = 0;
  GLint invViewProj, top, horizon, bottom, textured, tex, sunDir, sun, clouds, time;
  void Locate(const Gl& gl);
};
struct ParticleProgram {
  GLuint id = 0;
  GLint viewProj, camRight, camUp;
  void Locate(const Gl& gl);
};
struct OverlayProgram {
  GLuint id = 0;
  GLint screen, tex;
  void Locate(const Gl& gl);
};

}  // namespace kr::render_internal
