// Renderer set-up and tear-down: the GL entry points, the shader programs, the fixed textures and
// the quad buffers particles and the overlay share.
#include <cstdint>
#include <string>

#include "engine/render/internal/renderer_impl.h"
#include "engine/render/shader_sources.h"

namespace kr {

namespace render_internal {

// Readies the GL side of the renderer and takes it down again. Init loads the entry points first,
// because the later steps call through them, then builds the programs, the fixed textures and the
// quad buffers. The Locate methods run after linking and look uniforms up by name; a name the
// program lacks gives -1, which GL ignores when a value is set. The destructor detaches the mesh
// renderers first and then frees the GL objects.
void LitProgram::Locate(const Gl& gl) {
  auto loc = [&](const char* n) { return gl.GetUniformLocation(id, n); };
  model = loc("uModel");
  normalMat = loc("uNormalMat");
  viewProj = loc("uViewProj");
  lightViewProj = loc("uLightViewProj");
  uvScale = loc("uUvScale");
  uvOffset = loc("uUvOffset");
  color = loc("uColor");
  tex = loc("uTex");
  textured = loc("uTextured");
  shadowMap = loc("uShadowMap");
  shadowMode = loc("uShadowMode");
  shadowTexel = loc("uShadowTexel");
  lightDir = loc("uLightDir");
  lightColor = loc("uLightColor");
  ambSky = loc("uAmbSky");
  ambEquator = loc("uAmbEquator");
  ambGround = loc("uAmbGround");
  cameraPos = loc("uCameraPos");
  fogOn = loc("uFogOn");
  fogColor = loc("uFogColor");
  fogRange = loc("uFogRange");
}

void DepthProgram::Locate(const Gl& gl) {
  auto loc = [&](const char* n) { return gl.GetUniformLocation(id, n); };
  model = loc("uModel");
  lightViewProj = loc("uLightViewProj");
}

void SkyProgram::Locate(const Gl& gl) {
  auto loc = [&](const char* n) { return gl.GetUniformLocation(id, n); };
  invViewProj = loc("uInvViewProj");
  top = loc("uTop");
  horizon = loc("uHorizon");
  bottom = loc("uBottom");
  textured = loc("uTextured");
  tex = loc("uTex");
  sunDir = loc("uSunDir");
  sun = loc("uSun");
  clouds = loc("uClouds");
  time = loc("uTime");
}

void ParticleProgram::Locate(const Gl& gl) {
  auto loc = [&](const char* n) { return gl.GetUniformLocation(id, n); };
  viewProj = loc("uViewProj");
  camRight = loc("uCamRight");
  camUp = loc("uCamUp");
}

void OverlayProgram::Locate(const Gl& gl) {
  auto loc = [&](const char* n) { return gl.GetUniformLocation(id, n); };
  screen = loc("uScreen");
  tex = loc("uTex");
}

}  // namespace render_internal

// Compiles both stages and links them into out. On failure it returns false, with the stage or
// program name and the driver's log in error. A failed link still leaves a program id in out,
// which the destructor deletes.
bool Renderer::Impl::BuildProgram(const char* vs, const char* fs, const char* name, GLuint& out, std::string& error) {
  auto compile = [&](GLenum kind, const char* body, GLuint& sh) {
    const char* version = window->Flavour() == GlFlavour::Es30 ? shaders::kEsVersion : shaders::kDesktopVersion;
    // GLSL wants its version directive ahead of everything else, so the version string leads; GL
    // joins the three strings in order.
    const char* parts[] = {version, shaders::kPrecision, body};
    sh = gl.CreateShader(kind);
    gl.ShaderSource(sh, 3, parts, nullptr);
    gl.CompileShader(sh);
    GLint ok = 0;
    gl.GetShaderiv(sh, GL_COMPILE_STATUS, &ok);
    if (ok) return true;
    char log[2048] = {};
    gl.GetShaderInfoLog(sh, sizeof log, nullptr, log);
    error = std::string(name) + (kind == GL_VERTEX_SHADER ? " vertex" : " fragment") + " shader: " + log;
    return false;
  };
  GLuint v = 0, f = 0;
  // A failed vertex stage skips the fragment stage, so error keeps the first log and f stays 0.
  bool ok = compile(GL_VERTEX_SHADER, vs, v) && compile(GL_FRAGMENT_SHADER, fs, f);
  if (ok) {
    out = gl.CreateProgram();
    gl.AttachShader(out, v);
    gl.AttachShader(out, f);
    gl.LinkProgram(out);
    GLint linked = 0;
    gl.GetProgramiv(out, GL_LINK_STATUS, &linked);
    if (!linked) {
      char log[2048] = {};
      gl.GetProgramInfoLog(out, sizeof log, nullptr, log);
      error = std::string(name) + " program: " + log;
      ok = false;
    }
  }
  // A shader attached to a program is only marked here and lives until the program goes. On a
  // failure path this frees it at once.
  if (v) gl.DeleteShader(v);
  if (f) gl.DeleteShader(f);
  return ok;
}

bool Renderer::Impl::BuildPrograms(std::string& error) {
  namespace s = shaders;
  if (!BuildProgram(s::kLitVertex, s::kLitFragment, "lit", lit.id, error)) return false;
  if (!BuildProgram(s::kDepthVertex, s::kDepthFragment, "depth", depth.id, error)) return false;
  if (!BuildProgram(s::kSkyVertex, s::kSkyFragment, "sky", sky.id, error)) return false;
  if (!BuildProgram(s::kParticleVertex, s::kParticleFragment, "particle", particle.id, error)) return false;
  if (!BuildProgram(s::kOverlayVertex, s::kOverlayFragment, "overlay", overlay.id, error)) return false;
  // Locations are known only after a successful link, so the lookups wait until the builds above
  // have passed.
  lit.Locate(gl);
  depth.Locate(gl);
  sky.Locate(gl);
  particle.Locate(gl);
  overlay.Locate(gl);
  return true;
}

void Renderer::Impl::MakeFixedTextures() {
  // TextureId hands this texel out for a missing or empty picture, so such draws still have
  // something to sample.
  const std::uint8_t white[4] = {255, 255, 255, 255};
  gl.GenTextures(1, &whiteTex);
  gl.BindTexture(GL_TEXTURE_2D, whiteTex);
  gl.TexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, 1, 1, 0, GL_RGBA, GL_UNSIGNED_BYTE, white);
  gl.TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
  gl.TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);

  // A shadow sampler must always see a depth texture, also when shadows are off.
  const GLuint far = 0xFFFFFFFFu;
  gl.GenTextures(1, &dummyShadow);
  gl.BindTexture(GL_TEXTURE_2D, dummyShadow);
  // All bits set reads as depth 1.0, the farthest value, so the GL_LEQUAL comparison passes for
  // every reference depth from 0 to 1.
  gl.TexImage2D(GL_TEXTURE_2D, 0, GL_DEPTH_COMPONENT24, 1, 1, 0, GL_DEPTH_COMPONENT, GL_UNSIGNED_INT, &far);
  gl.TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
  gl.TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
  gl.TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_COMPARE_MODE, GL_COMPARE_REF_TO_TEXTURE);
  gl.TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_COMPARE_FUNC, GL_LEQUAL);
}

// The particle and overlay vertex layouts, both drawn as quads through one shared index buffer.
void Renderer::Impl::MakeQuadBuffers() {
  gl.GenBuffers(1, &quadIbo);
  gl.GenVertexArrays(1, &particleVao);
  gl.GenBuffers(1, &particleVbo);
  gl.BindVertexArray(particleVao);
  gl.BindBuffer(GL_ARRAY_BUFFER, particleVbo);
  // The index buffer binding is recorded in the bound VAO, so it must follow BindVertexArray. The
  // array buffer is instead captured by each VertexAttribPointer call below.
  gl.BindBuffer(GL_ELEMENT_ARRAY_BUFFER, quadIbo);
  // The attributes cover ten floats: position at 0, corner at 3, colour at 5 and size at 9.
  // BuildParticles writes them in this order, and the two must change together.
  const GLsizei ps = kParticleFloats * sizeof(float);
  gl.EnableVertexAttribArray(0);
  gl.VertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, ps, reinterpret_cast<void*>(0));
  gl.EnableVertexAttribArray(1);
  gl.VertexAttribPointer(1, 2, GL_FLOAT, GL_FALSE, ps, reinterpret_cast<void*>(3 * sizeof(float)));
  gl.EnableVertexAttribArray(2);
  gl.VertexAttribPointer(2, 4, GL_FLOAT, GL_FALSE, ps, reinterpret_cast<void*>(5 * sizeof(float)));
  gl.EnableVertexAttribArray(3);
  gl.VertexAttribPointer(3, 1, GL_FLOAT, GL_FALSE, ps, reinterpret_cast<void*>(9 * sizeof(float)));

  gl.GenVertexArrays(1, &overlayVao);
  gl.GenBuffers(1, &overlayVbo);
  gl.BindVertexArray(overlayVao);
  gl.BindBuffer(GL_ARRAY_BUFFER, overlayVbo);
  gl.BindBuffer(GL_ELEMENT_ARRAY_BUFFER, quadIbo);
  // Eight floats here: position at 0, texture coordinates at 2 and colour at 4, in the order
  // DrawOverlay writes them.
  const GLsizei os = kOverlayFloats * sizeof(float);
  gl.EnableVertexAttribArray(0);
  gl.VertexAttribPointer(0, 2, GL_FLOAT, GL_FALSE, os, reinterpret_cast<void*>(0));
  gl.EnableVertexAttribArray(1);
  gl.VertexAttribPointer(1, 2, GL_FLOAT, GL_FALSE, os, reinterpret_cast<void*>(2 * sizeof(float)));
  gl.EnableVertexAttribArray(2);
  gl.VertexAttribPointer(2, 4, GL_FLOAT, GL_FALSE, os, reinterpret_cast<void*>(4 * sizeof(float)));
  gl.BindVertexArray(0);
  // This writes through the index binding of particleVao, so it comes after that VAO is set up.
  // 256 quads take 1536 indices; a larger count later grows the buffer.
  EnsureQuadIndices(256);
}

bool Renderer::Impl::Init(std::string& error) {
  std::string missing;
  if (!gl.Load(window->Loader(), missing)) {
    error = "OpenGL entry point " + missing + " is missing";
    return false;
  }
  auto str = [&](GLenum e) {
    // GetString can return null, from which a std::string must not be built.
    const GLubyte* s = gl.GetString(e);
    return s ? std::string(reinterpret_cast<const char*>(s)) : std::string("?");
  };
  driver = str(GL_VENDOR) + ", " + str(GL_RENDERER) + ", " + str(GL_VERSION);
  gl.GetIntegerv(GL_MAX_SAMPLES, &maxSamples);
  if (!BuildPrograms(error)) return false;
  gl.GenVertexArrays(1, &emptyVao);
  MakeFixedTextures();
  MakeQuadBuffers();
  // GL holds an error until it is read, so one check here catches those raised by any of the
  // set-up calls above.
  if (gl.GetError() != GL_NO_ERROR) {
    error = "OpenGL reported an error while setting up the renderer";
    return false;
  }
  return true;
}

Renderer::Impl::~Impl() {
  if (!window) return;
  // Components outlive this renderer only in odd set-ups (a test dropping the engine's services
  // first); make sure none keeps a slot into lists that are going away.
  for (MeshRenderer* r : renderers) {
    r->slot_ = -1;
    r->batch_ = -1;
    // This points into the meshes map, which dies with this object; MeshOf would go on returning
    // it while the versions match.
    r->mesh_ = nullptr;
  }
  // Without loaded entry points there is nothing to call, but the renderers above have been
  // detached all the same.
  if (!gl.DeleteBuffers) return;
  FreeBatches();
  // Levels of detail are entries of this map themselves, so each is freed once without walking any
  // lods list.
  for (auto& [k, m] : meshes) Free(m.gpu);
  // Deleting by id also frees a picture whose last owner has already gone.
  for (auto& [id, w] : uploaded) gl.DeleteTextures(1, &id);
  FreeTarget(scene);
  FreeTarget(final);
  FreeShadowMap();
  // GL skips names of 0 in these delete calls, so objects that were never made need no test.
  GLuint textures[] = {whiteTex, dummyShadow};
  gl.DeleteTextures(2, textures);
  GLuint buffers[] = {quadIbo, particleVbo, overlayVbo};
  gl.DeleteBuffers(3, buffers);
  GLuint vaos[] = {emptyVao, particleVao, overlayVao};
  gl.DeleteVertexArrays(3, vaos);
  for (GLuint p : {lit.id, depth.id, sky.id, particle.id, overlay.id})
    if (p) gl.DeleteProgram(p);
}

}  // namespace kr
