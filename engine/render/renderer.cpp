#include "engine/render/renderer.h"

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <map>
#include <unordered_map>

#include "engine/core/engine.h"
#include "engine/render/adaptive_resolution.h"
#include "engine/render/bounds.h"
#include "engine/render/camera.h"
#include "engine/render/gl_functions.h"
#include "engine/render/image_file.h"
#include "engine/render/light.h"
#include "engine/render/mesh_renderer.h"
#include "engine/render/model.h"
#include "engine/render/particle_system.h"
#include "engine/render/quality_settings.h"
#include "engine/render/render_settings.h"
#include "engine/render/screen.h"
#include "engine/render/shader_sources.h"
#include "engine/render/static_batch.h"

namespace kr {

namespace {

static_assert(sizeof(MeshVertex) == 32, "MeshVertex is uploaded as 3 + 3 + 2 floats");

constexpr GLenum kGpuMemoryDedicatedNvx = 0x9047;  // GL_GPU_MEMORY_INFO_DEDICATED_VIDMEM_NVX, kilobytes
constexpr GLenum kTextureFreeMemoryAti = 0x87FC;   // GL_TEXTURE_FREE_MEMORY_ATI, kilobytes (4 values)
constexpr int kTextureSweepFrames = 300;          // how often textures of dead Texture objects are freed
constexpr int kParticleFloats = 10;               // centre 3, corner 2, colour 4, size 1
// Present intervals kept for a reader that never takes them: about an hour at 60 frames a second.
constexpr std::size_t kMaxKeptIntervals = 1 << 18;
// Main-thread time a frame spends re-baking static batches after a quality change; a batch once
// begun is finished.
constexpr int kRebakeBudgetMicroseconds = 2000;
constexpr int kOverlayFloats = 8;                 // position 2, uv 2, colour 4

struct GpuMesh {
  GLuint vao = 0, vbo = 0, ibo = 0;
  GLsizei indexCount = 0;
};

// A primitive shape or model part, built once per distinct parameter set and shared by every
// renderer using it. A model part's full level lists its levels of detail, itself first.
struct CachedMesh {
  MeshData data;  // kept for static batches
  GpuMesh gpu;
  std::vector<const CachedMesh*> lods;  // empty for primitives
};

// The level of detail a moving model part takes: by how large its bounds look from the camera.
int LodForSize(float radius, float distance) {
  if (distance <= 0) return 0;
  const float r = radius / distance;
  return r > 0.04f ? 0 : r > 0.015f ? 1 : 2;
}

// The level static model parts are batched at, by render quality.
int LodForQuality(int level) { return level >= 3 ? 0 : level >= 1 ? 1 : 2; }

struct Batch {
  Material material;
  GpuMesh gpu;
  std::vector<MeshRenderer*> members;  // valid until the next rebuild (removal forces one first)
  std::vector<BatchRange> ranges;      // parallel to members, contiguous in index order
};

struct Target {
  GLuint fbo = 0, color = 0, depth = 0;
  int width = 0, height = 0, samples = 0;
};

struct ShadowMap {
  GLuint fbo = 0, tex = 0;
  int size = 0;
};

struct LitProgram {
  GLuint id = 0;
  GLint model, normalMat, viewProj, lightViewProj, uvScale, uvOffset, color, tex, textured, shadowMap, shadowMode, shadowTexel,
      lightDir, lightColor, ambSky, ambEquator, ambGround, cameraPos, fogOn, fogColor, fogRange;
};
struct DepthProgram {
  GLuint id = 0;
  GLint model, lightViewProj;
};
struct SkyProgram {
  GLuint id = 0;
  GLint invViewProj, top, horizon, bottom, textured, tex, sunDir, sun, clouds, time;
};
struct ParticleProgram {
  GLuint id = 0;
  GLint viewProj, camRight, camUp;
};
struct OverlayProgram {
  GLuint id = 0;
  GLint screen, tex;
};

void Mat3From(const Mat4& m, float out[9]) {
  for (int c = 0; c < 3; ++c)
    for (int r = 0; r < 3; ++r) out[c * 3 + r] = m.m[c * 4 + r];
}

// Orthographic projection for a view that looks along +z (our view convention), depth n..f.
Mat4 OrthoForward(float halfSize, float n, float f) {
  Mat4 r;
  r.m[0] = 1 / halfSize;
  r.m[5] = 1 / halfSize;
  r.m[10] = 2 / (f - n);
  r.m[14] = -(f + n) / (f - n);
  return r;
}

}  // namespace

struct Renderer::Impl {
  Engine* engine = nullptr;
  std::unique_ptr<Window> window;
  Gl gl;
  std::string driver;
  int maxSamples = 0;

  LitProgram lit;
  DepthProgram depth;
  SkyProgram sky;
  ParticleProgram particle;
  OverlayProgram overlay;
  GLuint emptyVao = 0, whiteTex = 0, dummyShadow = 0;
  GLuint quadIbo = 0;
  std::size_t quadCapacity = 0;  // quads the shared index buffer covers
  GLuint particleVao = 0, particleVbo = 0;
  GLuint overlayVao = 0, overlayVbo = 0;

  std::vector<Camera*> cameras;
  std::vector<MeshRenderer*> renderers;
  std::vector<Light*> lights;
  std::vector<RenderSettings*> settings;
  std::vector<ParticleSystem*> particleSystems;

  std::unordered_map<std::string, CachedMesh> meshes;
  std::unordered_map<std::string, std::unique_ptr<Model>> models;  // null: failed to load (reported once)
  int batchLod = 0;  // level of detail the static batches were built at
  std::vector<Batch> batches;
  bool staticsDirty = true;  // the batches must be built again from every static renderer
  bool staticsNew = false;   // static renderers that are in no batch yet wait for one
  std::size_t rebakeNext = SIZE_MAX;  // next batch to re-bake at batchLod; SIZE_MAX: none
  std::unordered_map<std::string, TexturePtr> contentTextures;  // null: failed to load (reported once)
  std::unordered_map<GLuint, std::weak_ptr<const Texture>> uploaded;

  Target scene, final;
  ShadowMap shadow;
  RenderStats stats;
  RenderSettings defaults;
  QualitySettings* quality = nullptr;
  ScreenInfo* screen = nullptr;
  long long frames = 0;
  int width = 0, height = 0;  // drawable pixels

  AdaptiveResolution adaptive;
  std::chrono::steady_clock::time_point lastPresent;
  bool presented = false;  // lastPresent holds a present of the current scene
  std::vector<float> presentIntervalsMs;  // since the last TakePresentIntervals

  std::vector<ParticleSystem::Particle> particleScratch;
  std::vector<float> floatScratch;
  std::size_t particleVertexCapacity = 0, overlayVertexCapacity = 0;
  int particleQuadCount = 0;

  ~Impl();
  bool Init(std::string& error);
  bool BuildProgram(const char* vs, const char* fs, const char* name, GLuint& out, std::string& error);
  GpuMesh Upload(const MeshData& m);
  void Free(GpuMesh& m);
  const CachedMesh& MeshFor(const MeshShape& s, const MeshRenderer& who);
  const CachedMesh& MeshOf(MeshRenderer& r);
  // `m` at level `lod` when it has levels, else `m`.
  static const CachedMesh& AtLod(const CachedMesh& m, int lod) {
    return m.lods.empty() ? m : *m.lods[std::size_t(std::clamp(lod, 0, int(m.lods.size()) - 1))];
  }
  const Model* ModelFile(const std::string& path, const MeshRenderer& who);
  GLuint TextureId(const TexturePtr& t);
  TexturePtr ContentTexture(const std::string& path, const std::string& who, bool repeat);
  void SweepTextures();
  void EnsureQuadIndices(std::size_t quads);
  bool MakeTarget(Target& t, int w, int h, int samples, bool withDepth);
  void FreeTarget(Target& t);
  bool MakeShadowMap(int size);
  void SyncSize();
  void SyncTargets();
  void CheckStatics();
  void RebuildStatics();
  void BatchNewStatics();
  void RebakeSome();
  void FreeBatches();
  void BuildParticles();
  void Draw();
  void DrawCamera(Camera& cam);
  Mat4 RenderShadows(Camera& cam, const Light& light, const QualityLevelInfo& q);
  void DrawSky(const Mat4& invViewProj, const RenderSettings& env);
  void BindMaterial(const Material& m, const MeshRenderer& who);
  void DrawElements(const GpuMesh& m, std::uint32_t firstIndex, std::uint32_t count);
  // Draws the runs of consecutive members of `b` that pass `keep(member index)`; `before` runs once
  // ahead of the first draw. Returns the number of members skipped.
  template <class Keep, class Before>
  int DrawBatchRuns(const Batch& b, Keep&& keep, Before&& before);
  void DrawParticles(const Camera& cam, const Mat4& viewProj);
  void DrawOverlay();
  const RenderSettings& Env() const { return settings.empty() ? defaults : *settings.front(); }
  const Light* MainLight() const { return lights.empty() ? nullptr : lights.front(); }
  const QualityLevelInfo& Quality() const { return quality ? quality->Current() : QualitySettings::Level(3); }
};

// ---------------------------------------------------------------- set-up

bool Renderer::Impl::BuildProgram(const char* vs, const char* fs, const char* name, GLuint& out, std::string& error) {
  auto compile = [&](GLenum kind, const char* body, GLuint& sh) {
    const char* version = window->Flavour() == GlFlavour::Es30 ? shaders::kEsVersion : shaders::kDesktopVersion;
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
  if (v) gl.DeleteShader(v);
  if (f) gl.DeleteShader(f);
  return ok;
}

bool Renderer::Impl::Init(std::string& error) {
  std::string missing;
  if (!gl.Load(window->Loader(), missing)) {
    error = "OpenGL entry point " + missing + " is missing";
    return false;
  }
  auto str = [&](GLenum e) {
    const GLubyte* s = gl.GetString(e);
    return s ? std::string(reinterpret_cast<const char*>(s)) : std::string("?");
  };
  driver = str(GL_VENDOR) + ", " + str(GL_RENDERER) + ", " + str(GL_VERSION);
  gl.GetIntegerv(GL_MAX_SAMPLES, &maxSamples);

  namespace s = shaders;
  if (!BuildProgram(s::kLitVertex, s::kLitFragment, "lit", lit.id, error)) return false;
  if (!BuildProgram(s::kDepthVertex, s::kDepthFragment, "depth", depth.id, error)) return false;
  if (!BuildProgram(s::kSkyVertex, s::kSkyFragment, "sky", sky.id, error)) return false;
  if (!BuildProgram(s::kParticleVertex, s::kParticleFragment, "particle", particle.id, error)) return false;
  if (!BuildProgram(s::kOverlayVertex, s::kOverlayFragment, "overlay", overlay.id, error)) return false;

  auto loc = [&](GLuint p, const char* n) { return gl.GetUniformLocation(p, n); };
  lit.model = loc(lit.id, "uModel");
  lit.normalMat = loc(lit.id, "uNormalMat");
  lit.viewProj = loc(lit.id, "uViewProj");
  lit.lightViewProj = loc(lit.id, "uLightViewProj");
  lit.uvScale = loc(lit.id, "uUvScale");
  lit.uvOffset = loc(lit.id, "uUvOffset");
  lit.color = loc(lit.id, "uColor");
  lit.tex = loc(lit.id, "uTex");
  lit.textured = loc(lit.id, "uTextured");
  lit.shadowMap = loc(lit.id, "uShadowMap");
  lit.shadowMode = loc(lit.id, "uShadowMode");
  lit.shadowTexel = loc(lit.id, "uShadowTexel");
  lit.lightDir = loc(lit.id, "uLightDir");
  lit.lightColor = loc(lit.id, "uLightColor");
  lit.ambSky = loc(lit.id, "uAmbSky");
  lit.ambEquator = loc(lit.id, "uAmbEquator");
  lit.ambGround = loc(lit.id, "uAmbGround");
  lit.cameraPos = loc(lit.id, "uCameraPos");
  lit.fogOn = loc(lit.id, "uFogOn");
  lit.fogColor = loc(lit.id, "uFogColor");
  lit.fogRange = loc(lit.id, "uFogRange");
  depth.model = loc(depth.id, "uModel");
  depth.lightViewProj = loc(depth.id, "uLightViewProj");
  sky.invViewProj = loc(sky.id, "uInvViewProj");
  sky.top = loc(sky.id, "uTop");
  sky.horizon = loc(sky.id, "uHorizon");
  sky.bottom = loc(sky.id, "uBottom");
  sky.textured = loc(sky.id, "uTextured");
  sky.tex = loc(sky.id, "uTex");
  sky.sunDir = loc(sky.id, "uSunDir");
  sky.sun = loc(sky.id, "uSun");
  sky.clouds = loc(sky.id, "uClouds");
  sky.time = loc(sky.id, "uTime");
  particle.viewProj = loc(particle.id, "uViewProj");
  particle.camRight = loc(particle.id, "uCamRight");
  particle.camUp = loc(particle.id, "uCamUp");
  overlay.screen = loc(overlay.id, "uScreen");
  overlay.tex = loc(overlay.id, "uTex");

  gl.GenVertexArrays(1, &emptyVao);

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
  gl.TexImage2D(GL_TEXTURE_2D, 0, GL_DEPTH_COMPONENT24, 1, 1, 0, GL_DEPTH_COMPONENT, GL_UNSIGNED_INT, &far);
  gl.TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
  gl.TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
  gl.TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_COMPARE_MODE, GL_COMPARE_REF_TO_TEXTURE);
  gl.TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_COMPARE_FUNC, GL_LEQUAL);

  gl.GenBuffers(1, &quadIbo);
  gl.GenVertexArrays(1, &particleVao);
  gl.GenBuffers(1, &particleVbo);
  gl.BindVertexArray(particleVao);
  gl.BindBuffer(GL_ARRAY_BUFFER, particleVbo);
  gl.BindBuffer(GL_ELEMENT_ARRAY_BUFFER, quadIbo);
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
  const GLsizei os = kOverlayFloats * sizeof(float);
  gl.EnableVertexAttribArray(0);
  gl.VertexAttribPointer(0, 2, GL_FLOAT, GL_FALSE, os, reinterpret_cast<void*>(0));
  gl.EnableVertexAttribArray(1);
  gl.VertexAttribPointer(1, 2, GL_FLOAT, GL_FALSE, os, reinterpret_cast<void*>(2 * sizeof(float)));
  gl.EnableVertexAttribArray(2);
  gl.VertexAttribPointer(2, 4, GL_FLOAT, GL_FALSE, os, reinterpret_cast<void*>(4 * sizeof(float)));
  gl.BindVertexArray(0);
  EnsureQuadIndices(256);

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
    r->mesh_ = nullptr;
  }
  if (!gl.DeleteBuffers) return;
  FreeBatches();
  for (auto& [k, m] : meshes) Free(m.gpu);
  for (auto& [id, w] : uploaded) gl.DeleteTextures(1, &id);
  FreeTarget(scene);
  FreeTarget(final);
  if (shadow.fbo) gl.DeleteFramebuffers(1, &shadow.fbo);
  if (shadow.tex) gl.DeleteTextures(1, &shadow.tex);
  GLuint textures[] = {whiteTex, dummyShadow};
  gl.DeleteTextures(2, textures);
  GLuint buffers[] = {quadIbo, particleVbo, overlayVbo};
  gl.DeleteBuffers(3, buffers);
  GLuint vaos[] = {emptyVao, particleVao, overlayVao};
  gl.DeleteVertexArrays(3, vaos);
  for (GLuint p : {lit.id, depth.id, sky.id, particle.id, overlay.id})
    if (p) gl.DeleteProgram(p);
}

// ---------------------------------------------------------------- resources

GpuMesh Renderer::Impl::Upload(const MeshData& m) {
  GpuMesh g;
  gl.GenVertexArrays(1, &g.vao);
  gl.GenBuffers(1, &g.vbo);
  gl.GenBuffers(1, &g.ibo);
  gl.BindVertexArray(g.vao);
  gl.BindBuffer(GL_ARRAY_BUFFER, g.vbo);
  gl.BufferData(GL_ARRAY_BUFFER, GLsizeiptr(m.vertices.size() * sizeof(MeshVertex)), m.vertices.data(), GL_STATIC_DRAW);
  gl.BindBuffer(GL_ELEMENT_ARRAY_BUFFER, g.ibo);
  gl.BufferData(GL_ELEMENT_ARRAY_BUFFER, GLsizeiptr(m.indices.size() * sizeof(std::uint32_t)), m.indices.data(),
                GL_STATIC_DRAW);
  gl.EnableVertexAttribArray(0);
  gl.VertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, sizeof(MeshVertex), reinterpret_cast<void*>(offsetof(MeshVertex, position)));
  gl.EnableVertexAttribArray(1);
  gl.VertexAttribPointer(1, 3, GL_FLOAT, GL_FALSE, sizeof(MeshVertex), reinterpret_cast<void*>(offsetof(MeshVertex, normal)));
  gl.EnableVertexAttribArray(2);
  gl.VertexAttribPointer(2, 2, GL_FLOAT, GL_FALSE, sizeof(MeshVertex), reinterpret_cast<void*>(offsetof(MeshVertex, uv)));
  gl.BindVertexArray(0);
  g.indexCount = GLsizei(m.indices.size());
  return g;
}

void Renderer::Impl::Free(GpuMesh& m) {
  if (m.vao) gl.DeleteVertexArrays(1, &m.vao);
  if (m.vbo) gl.DeleteBuffers(1, &m.vbo);
  if (m.ibo) gl.DeleteBuffers(1, &m.ibo);
  m = {};
}

const Model* Renderer::Impl::ModelFile(const std::string& path, const MeshRenderer& who) {
  auto it = models.find(path);
  if (it != models.end()) return it->second.get();
  auto m = std::make_unique<Model>();
  std::string err;
  if (path.empty()) {
    engine->Log().Error("MeshRenderer.model on " + who.GetObject().Path() + ": no model file is set; drawing nothing");
    m = nullptr;
  } else if (std::string bytes; !engine->Content().Read(path, bytes, err) || !LoadModelFromBytes(bytes, path, *m, err)) {
    engine->Log().Error("MeshRenderer.model on " + who.GetObject().Path() + ": " + err + "; drawing nothing");
    m = nullptr;
  }
  return models.emplace(path, std::move(m)).first->second.get();
}

const CachedMesh& Renderer::Impl::MeshFor(const MeshShape& s, const MeshRenderer& who) {
  std::string key = s.Key();
  auto it = meshes.find(key);
  if (it != meshes.end()) return it->second;
  if (s.kind != MeshKind::Model) {
    CachedMesh c;
    c.data = BuildMesh(s);
    c.gpu = Upload(c.data);
    return meshes.emplace(std::move(key), std::move(c)).first->second;
  }
  const Model* model = ModelFile(s.model, who);
  const ModelPart* part = model ? model->Find(s.part) : nullptr;
  if (model && !part)
    engine->Log().Error("MeshRenderer.part on " + who.GetObject().Path() + ": \"" + s.model + "\" has no part \"" +
                        s.part + "\"; drawing nothing");
  CachedMesh& full = meshes.emplace(key, CachedMesh{}).first->second;
  if (!part) {
    full.gpu = Upload(full.data);
    return full;
  }
  full.data = part->lods[0];
  full.gpu = Upload(full.data);
  full.lods.push_back(&full);
  for (std::size_t l = 1; l < part->lods.size(); ++l) {
    CachedMesh& c = meshes.emplace(key + "@" + std::to_string(l), CachedMesh{}).first->second;
    c.data = part->lods[l];
    c.gpu = Upload(c.data);
    full.lods.push_back(&c);
  }
  return full;
}

const CachedMesh& Renderer::Impl::MeshOf(MeshRenderer& r) {
  if (r.mesh_ && r.mesh_version_ == r.version_) return *static_cast<const CachedMesh*>(r.mesh_);
  const CachedMesh& m = MeshFor(r.Shape(), r);  // map nodes never move or go while this renderer lives
  r.mesh_ = &m;
  r.mesh_version_ = r.version_;
  return m;
}

GLuint Renderer::Impl::TextureId(const TexturePtr& t) {
  if (!t || t->Empty() || t->Pixels().size() != std::size_t(t->Width()) * std::size_t(t->Height()) * 4) return whiteTex;
  auto it = t->gpuId ? uploaded.find(t->gpuId) : uploaded.end();
  // gpuId may come from another renderer's context; only trust ids this renderer handed out.
  bool ours = it != uploaded.end() && it->second.lock().get() == t.get();
  if (ours && t->gpuVersion == t->Version()) return t->gpuId;
  GLuint id = ours ? t->gpuId : 0;
  if (!id) gl.GenTextures(1, &id);
  gl.ActiveTexture(GL_TEXTURE0);
  gl.BindTexture(GL_TEXTURE_2D, id);
  gl.PixelStorei(GL_UNPACK_ALIGNMENT, 1);
  gl.TexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, t->Width(), t->Height(), 0, GL_RGBA, GL_UNSIGNED_BYTE, t->Pixels().data());
  const GLint wrap = t->repeat ? GL_REPEAT : GL_CLAMP_TO_EDGE;
  gl.TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, wrap);
  gl.TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, wrap);
  // Tiled surface textures get mipmaps (they are seen at a distance); interface images do not.
  const bool mips = t->repeat && t->linear;
  if (mips) gl.GenerateMipmap(GL_TEXTURE_2D);
  gl.TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER,
                   mips ? GL_LINEAR_MIPMAP_LINEAR : (t->linear ? GL_LINEAR : GL_NEAREST));
  gl.TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, t->linear ? GL_LINEAR : GL_NEAREST);
  t->gpuId = id;
  t->gpuVersion = t->Version();
  uploaded[id] = t;
  return id;
}

TexturePtr Renderer::Impl::ContentTexture(const std::string& path, const std::string& who, bool repeat) {
  auto it = contentTextures.find(path);
  if (it != contentTextures.end()) return it->second;
  auto t = std::make_shared<Texture>();
  t->name = path;
  t->repeat = repeat;
  std::string err;
  if (std::string bytes; !engine->Content().Read(path, bytes, err) || !DecodeImage(bytes.data(), bytes.size(), path, *t, err)) {
    engine->Log().Error(who + ": " + err + "; drawing without the texture");
    t = nullptr;
  }
  contentTextures.emplace(path, t);
  return t;
}

void Renderer::Impl::SweepTextures() {
  for (auto it = uploaded.begin(); it != uploaded.end();) {
    if (it->second.expired()) {
      gl.DeleteTextures(1, &it->first);
      it = uploaded.erase(it);
    } else {
      ++it;
    }
  }
}

void Renderer::Impl::EnsureQuadIndices(std::size_t quads) {
  if (quads <= quadCapacity) return;
  std::size_t n = std::max<std::size_t>(quads, quadCapacity * 2);
  std::vector<std::uint32_t> idx(n * 6);
  for (std::size_t q = 0; q < n; ++q) {
    std::uint32_t b = std::uint32_t(q * 4);
    std::uint32_t* o = &idx[q * 6];
    o[0] = b; o[1] = b + 1; o[2] = b + 2; o[3] = b; o[4] = b + 2; o[5] = b + 3;
  }
  // The buffer is bound through the particle VAO; the overlay VAO refers to the same name.
  gl.BindVertexArray(particleVao);
  gl.BufferData(GL_ELEMENT_ARRAY_BUFFER, GLsizeiptr(idx.size() * sizeof(std::uint32_t)), idx.data(), GL_STATIC_DRAW);
  gl.BindVertexArray(0);
  quadCapacity = n;
}

bool Renderer::Impl::MakeTarget(Target& t, int w, int h, int samples, bool withDepth) {
  FreeTarget(t);
  t.width = w;
  t.height = h;
  t.samples = samples;
  gl.GenFramebuffers(1, &t.fbo);
  gl.BindFramebuffer(GL_FRAMEBUFFER, t.fbo);
  gl.GenRenderbuffers(1, &t.color);
  gl.BindRenderbuffer(GL_RENDERBUFFER, t.color);
  gl.RenderbufferStorageMultisample(GL_RENDERBUFFER, samples, GL_RGBA8, w, h);
  gl.FramebufferRenderbuffer(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_RENDERBUFFER, t.color);
  if (withDepth) {
    gl.GenRenderbuffers(1, &t.depth);
    gl.BindRenderbuffer(GL_RENDERBUFFER, t.depth);
    gl.RenderbufferStorageMultisample(GL_RENDERBUFFER, samples, GL_DEPTH_COMPONENT24, w, h);
    gl.FramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_RENDERBUFFER, t.depth);
  }
  bool ok = gl.CheckFramebufferStatus(GL_FRAMEBUFFER) == GL_FRAMEBUFFER_COMPLETE;
  if (!ok) engine->Log().Error("render: frame target " + std::to_string(w) + "x" + std::to_string(h) + " with " +
                               std::to_string(samples) + " samples is incomplete");
  return ok;
}

void Renderer::Impl::FreeTarget(Target& t) {
  if (t.fbo) gl.DeleteFramebuffers(1, &t.fbo);
  if (t.color) gl.DeleteRenderbuffers(1, &t.color);
  if (t.depth) gl.DeleteRenderbuffers(1, &t.depth);
  t = {};
}

bool Renderer::Impl::MakeShadowMap(int size) {
  if (shadow.fbo) gl.DeleteFramebuffers(1, &shadow.fbo);
  if (shadow.tex) gl.DeleteTextures(1, &shadow.tex);
  shadow = {};
  shadow.size = size;
  gl.GenTextures(1, &shadow.tex);
  gl.BindTexture(GL_TEXTURE_2D, shadow.tex);
  gl.TexImage2D(GL_TEXTURE_2D, 0, GL_DEPTH_COMPONENT24, size, size, 0, GL_DEPTH_COMPONENT, GL_UNSIGNED_INT, nullptr);
  gl.TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
  gl.TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
  gl.TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
  gl.TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
  gl.TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_COMPARE_MODE, GL_COMPARE_REF_TO_TEXTURE);
  gl.TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_COMPARE_FUNC, GL_LEQUAL);
  gl.GenFramebuffers(1, &shadow.fbo);
  gl.BindFramebuffer(GL_FRAMEBUFFER, shadow.fbo);
  gl.FramebufferTexture2D(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_TEXTURE_2D, shadow.tex, 0);
  const GLenum none = GL_NONE;
  gl.DrawBuffers(1, &none);
  gl.ReadBuffer(GL_NONE);
  bool ok = gl.CheckFramebufferStatus(GL_FRAMEBUFFER) == GL_FRAMEBUFFER_COMPLETE;
  if (!ok) engine->Log().Error("render: shadow map of " + std::to_string(size) + " texels is incomplete; shadows off");
  return ok;
}

void Renderer::Impl::SyncSize() {
  int w = 0, h = 0;
  window->DrawableSize(w, h);
  w = std::max(w, 1);
  h = std::max(h, 1);
  width = w;
  height = h;
  if (!screen) screen = engine->GetService<ScreenInfo>();
  if (screen) {
    screen->width = w;
    screen->height = h;
  }
}

void Renderer::Impl::SyncTargets() {
  const QualityLevelInfo& q = Quality();
  const float scale = q.resolutionScale * adaptive.Scale();
  int sw = std::max(1, int(std::lround(width * scale)));
  int sh = std::max(1, int(std::lround(height * scale)));
  // Multisampled frames resolve by a same-size blit, so they only go with full resolution.
  int samples = sw == width && sh == height ? std::min(q.msaaSamples, maxSamples) : 0;
  if (scene.width != sw || scene.height != sh || scene.samples != samples) {
    if (!MakeTarget(scene, sw, sh, samples, true) && samples > 0) MakeTarget(scene, sw, sh, 0, true);
  }
  if (final.width != width || final.height != height) MakeTarget(final, width, height, 0, false);
  int shadowSize = q.shadows ? q.shadowMapSize : 0;
  if (shadowSize > 0 && shadow.size != shadowSize) MakeShadowMap(shadowSize);
}

// ---------------------------------------------------------------- static batches

void Renderer::Impl::CheckStatics() {
  const int lod = LodForQuality(quality ? quality->GetQualityLevel() : 3);
  if (lod != batchLod) {
    // A quality change while a scene runs (a level sets its device's level when it starts)
    // re-bakes the batches a few a frame rather than all in one frame.
    batchLod = lod;
    rebakeNext = 0;
  }
  for (MeshRenderer* r : renderers) {
    if (!r->IsStatic()) continue;
    const unsigned long long tv = r->GetObject().TransformVersion();
    if (r->batch_ >= 0) {
      if (r->version_ != r->batched_version_ || tv != r->batched_transform_) {
        // A static piece that moved or changed no longer matches its baked copy.
        r->left_batch_ = true;
        staticsDirty = true;
      }
    } else if (!r->left_batch_) {
      staticsNew = true;
    }
  }
}

void Renderer::Impl::FreeBatches() {
  for (Batch& b : batches) Free(b.gpu);
  batches.clear();
}

void Renderer::Impl::RebuildStatics() {
  FreeBatches();
  rebakeNext = SIZE_MAX;
  batchLod = LodForQuality(quality ? quality->GetQualityLevel() : 3);
  for (MeshRenderer* r : renderers) r->batch_ = -1;
  BatchNewStatics();
}

void Renderer::Impl::RebakeSome() {
  if (rebakeNext >= batches.size()) {
    rebakeNext = SIZE_MAX;
    return;
  }
  const auto start = std::chrono::steady_clock::now();
  do {
    Batch& b = batches[rebakeNext++];
    MeshData merged;
    for (std::size_t i = 0; i < b.members.size(); ++i) {
      MeshRenderer* r = b.members[i];
      b.ranges[i] = AppendTransformed(merged, AtLod(MeshOf(*r), batchLod).data, r->GetObject().LocalToWorld());
    }
    Free(b.gpu);
    b.gpu = Upload(merged);
  } while (rebakeNext < batches.size() &&
           std::chrono::steady_clock::now() - start < std::chrono::microseconds(kRebakeBudgetMicroseconds));
}

void Renderer::Impl::BatchNewStatics() {
  // Pieces a scene adds once it runs (a vehicle, scenery placed at start) get batches of their own,
  // so the first frames of a level do not bake the whole course again.
  std::map<Material, std::vector<MeshRenderer*>> groups;
  for (MeshRenderer* r : renderers)
    if (r->IsStatic() && !r->left_batch_ && r->batch_ < 0) groups[r->GetMaterial()].push_back(r);
  // Batches of small pieces first and of large ones (ground, hills) last: drawn after what stands
  // on them, most of their pixels fail the depth test before they are shaded.
  std::vector<std::pair<float, std::map<Material, std::vector<MeshRenderer*>>::iterator>> order;
  for (auto it = groups.begin(); it != groups.end(); ++it) {
    float sum = 0;
    for (MeshRenderer* r : it->second) {
      const CachedMesh& m = AtLod(MeshOf(*r), batchLod);
      sum += TransformBounds(m.data.boundsMin, m.data.boundsMax, r->GetObject().LocalToWorld()).radius;
    }
    order.push_back({sum / float(it->second.size()), it});
  }
  std::stable_sort(order.begin(), order.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
  for (auto& [size, group] : order) {
    const Material& material = group->first;
    std::vector<MeshRenderer*>& members = group->second;
    std::vector<Vec3> centres;
    centres.reserve(members.size());
    for (MeshRenderer* r : members) {
      const CachedMesh& m = MeshOf(*r);
      centres.push_back(TransformBounds(m.data.boundsMin, m.data.boundsMax, r->GetObject().LocalToWorld()).centre);
    }
    Batch b;
    b.material = material;
    MeshData merged;
    const int index = int(batches.size());
    for (std::size_t i : SpatialOrder(centres)) {
      MeshRenderer* r = members[i];
      const CachedMesh& m = AtLod(MeshOf(*r), batchLod);
      b.ranges.push_back(AppendTransformed(merged, m.data, r->GetObject().LocalToWorld()));
      b.members.push_back(r);
      r->batch_ = index;
      r->batched_version_ = r->version_;
      r->batched_transform_ = r->GetObject().TransformVersion();
    }
    b.gpu = Upload(merged);
    batches.push_back(std::move(b));
  }
  staticsDirty = false;
  staticsNew = false;
}

// ---------------------------------------------------------------- drawing

void Renderer::Impl::DrawElements(const GpuMesh& m, std::uint32_t firstIndex, std::uint32_t count) {
  if (!count) return;
  gl.BindVertexArray(m.vao);
  gl.DrawElements(GL_TRIANGLES, GLsizei(count), GL_UNSIGNED_INT,
                  reinterpret_cast<void*>(std::uintptr_t(firstIndex) * sizeof(std::uint32_t)));
  ++stats.drawCalls;
  stats.triangles += count / 3;
}

template <class Keep, class Before>
int Renderer::Impl::DrawBatchRuns(const Batch& b, Keep&& keep, Before&& before) {
  int skipped = 0;
  bool started = false;
  std::uint32_t runStart = 0, runCount = 0;
  for (std::size_t i = 0; i < b.members.size(); ++i) {
    const BatchRange& r = b.ranges[i];
    if (!keep(i)) {
      ++skipped;
      if (runCount) DrawElements(b.gpu, runStart, runCount);
      runCount = 0;
      continue;
    }
    if (!started) {
      before();
      started = true;
    }
    if (!runCount) runStart = r.firstIndex;
    runCount += r.indexCount;
  }
  if (runCount) DrawElements(b.gpu, runStart, runCount);
  return skipped;
}

void Renderer::Impl::BindMaterial(const Material& m, const MeshRenderer& who) {
  gl.Uniform4f(lit.color, m.color.r, m.color.g, m.color.b, m.color.a);
  gl.Uniform2f(lit.uvScale, m.textureScale.x, m.textureScale.y);
  gl.Uniform2f(lit.uvOffset, m.textureOffset.x, m.textureOffset.y);
  GLuint tex = whiteTex;
  if (!m.texture.empty()) tex = TextureId(ContentTexture(m.texture, "MeshRenderer.texture on " + who.GetObject().Path(), true));
  gl.Uniform1i(lit.textured, tex != whiteTex ? 1 : 0);
  gl.ActiveTexture(GL_TEXTURE0);
  gl.BindTexture(GL_TEXTURE_2D, tex);
}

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

Mat4 Renderer::Impl::RenderShadows(Camera& cam, const Light& light, const QualityLevelInfo& q) {
  const Object& co = cam.GetObject();
  Vec3 dir = light.Direction();
  if (dir.LengthSq() < 1e-6f) dir = {0, -1, 0};
  const float half = q.shadowDistance * 0.5f;
  Vec3 centre = co.Position() + co.Forward() * half;
  Vec3 up = std::fabs(dir.y) > 0.99f ? Vec3{0, 0, 1} : Vec3{0, 1, 0};
  Quat rot = Quat::LookRotation(dir, up);
  // Snap the centre to whole shadow texels in light space so edges do not crawl as the camera moves.
  const float texel = (2 * half) / float(shadow.size);
  Vec3 local = rot.Inverse() * centre;
  local.x = std::floor(local.x / texel) * texel;
  local.y = std::floor(local.y / texel) * texel;
  centre = rot * local;
  const float reach = std::max(200.0f, q.shadowDistance * 2);  // casters above and behind the area
  Mat4 view = Mat4::TRS(centre - dir * reach, rot, Vec3::One()).Inverse();
  Mat4 lightVP = OrthoForward(half, 0.1f, reach * 2) * view;
  BoundingSphere area{centre, half * 1.75f};

  gl.BindFramebuffer(GL_FRAMEBUFFER, shadow.fbo);
  gl.Viewport(0, 0, shadow.size, shadow.size);
  gl.Enable(GL_DEPTH_TEST);
  gl.DepthFunc(GL_LEQUAL);
  gl.DepthMask(GL_TRUE);
  gl.Clear(GL_DEPTH_BUFFER_BIT);
  gl.UseProgram(depth.id);
  gl.UniformMatrix4fv(depth.lightViewProj, 1, GL_FALSE, lightVP.m);
  gl.Disable(GL_CULL_FACE);  // thin one-sided pieces (planes) still cast
  gl.Enable(GL_POLYGON_OFFSET_FILL);
  gl.PolygonOffset(2.0f, 4.0f);
  const Mat4 identity;
  gl.UniformMatrix4fv(depth.model, 1, GL_FALSE, identity.m);
  auto inArea = [&](const BoundingSphere& s) { return Distance(s.centre, area.centre) <= s.radius + area.radius; };
  for (const Batch& b : batches) {
    if (!b.material.castShadows || b.material.Transparent()) continue;
    DrawBatchRuns(b, [&](std::size_t i) { return inArea(b.ranges[i].bounds); }, [] {});
  }
  for (MeshRenderer* r : renderers) {
    if (r->batch_ >= 0 || !r->CastShadows() || r->GetMaterial().Transparent()) continue;
    const CachedMesh& full = MeshOf(*r);
    const Mat4& world = r->GetObject().LocalToWorld();
    BoundingSphere s = TransformBounds(full.data.boundsMin, full.data.boundsMax, world);
    if (!inArea(s)) continue;
    const CachedMesh& m = AtLod(full, LodForSize(s.radius, Distance(s.centre, cam.GetObject().Position())) + 1);
    gl.UniformMatrix4fv(depth.model, 1, GL_FALSE, world.m);
    DrawElements(m.gpu, 0, std::uint32_t(m.gpu.indexCount));
  }
  gl.Disable(GL_POLYGON_OFFSET_FILL);
  return lightVP;
}

void Renderer::Impl::BuildParticles() {
  particleScratch.clear();
  const double now = engine->GetTime().time;
  const float keep = Quality().particleFraction;
  for (ParticleSystem* p : particleSystems)
    if (!p->cycles_.empty()) p->CollectParticles(now, keep, particleScratch);
  particleQuadCount = int(particleScratch.size());
  stats.particles = particleQuadCount;
  if (particleScratch.empty()) return;
  floatScratch.clear();
  floatScratch.reserve(particleScratch.size() * 4 * kParticleFloats);
  static constexpr float corners[4][2] = {{-1, -1}, {1, -1}, {1, 1}, {-1, 1}};
  for (const ParticleSystem::Particle& pt : particleScratch)
    for (const auto& c : corners)
      floatScratch.insert(floatScratch.end(), {pt.position.x, pt.position.y, pt.position.z, c[0], c[1], pt.color.r,
                                               pt.color.g, pt.color.b, pt.color.a, pt.size});
  EnsureQuadIndices(particleScratch.size());
  gl.BindBuffer(GL_ARRAY_BUFFER, particleVbo);
  std::size_t bytes = floatScratch.size() * sizeof(float);
  if (bytes > particleVertexCapacity) {
    particleVertexCapacity = bytes * 2;
    gl.BufferData(GL_ARRAY_BUFFER, GLsizeiptr(particleVertexCapacity), nullptr, GL_DYNAMIC_DRAW);
  }
  gl.BufferSubData(GL_ARRAY_BUFFER, 0, GLsizeiptr(bytes), floatScratch.data());
}

void Renderer::Impl::DrawParticles(const Camera& cam, const Mat4& viewProj) {
  if (particleQuadCount == 0) return;
  const Object& o = cam.GetObject();
  Vec3 right = o.Right(), up = o.Up();
  gl.UseProgram(particle.id);
  gl.UniformMatrix4fv(particle.viewProj, 1, GL_FALSE, viewProj.m);
  gl.Uniform3f(particle.camRight, right.x, right.y, right.z);
  gl.Uniform3f(particle.camUp, up.x, up.y, up.z);
  gl.Enable(GL_BLEND);
  gl.BlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
  gl.DepthMask(GL_FALSE);
  gl.Disable(GL_CULL_FACE);
  gl.BindVertexArray(particleVao);
  gl.DrawElements(GL_TRIANGLES, GLsizei(particleQuadCount * 6), GL_UNSIGNED_INT, nullptr);
  ++stats.drawCalls;
  stats.triangles += particleQuadCount * 2;
  gl.DepthMask(GL_TRUE);
  gl.Disable(GL_BLEND);
}

void Renderer::Impl::DrawCamera(Camera& cam) {
  const QualityLevelInfo& q = Quality();
  const RenderSettings& env = Env();
  const Light* light = MainLight();
  const Object& co = cam.GetObject();
  const Vec3 camPos = co.Position();
  const float aspect = float(scene.width) / float(scene.height);
  const Mat4 view = cam.ViewMatrix();
  const Mat4 viewProj = cam.ProjectionMatrix(aspect) * view;
  const Frustum frustum = Frustum::FromViewProjection(viewProj);

  Mat4 lightVP;
  int shadowMode = 0;
  if (light && q.shadows && light->shadows && shadow.fbo && light->intensity > 0) {
    lightVP = RenderShadows(cam, *light, q);
    shadowMode = q.softShadows ? 2 : 1;
  }

  gl.BindFramebuffer(GL_FRAMEBUFFER, scene.fbo);
  gl.Viewport(0, 0, scene.width, scene.height);
  gl.Enable(GL_DEPTH_TEST);
  gl.DepthFunc(GL_LEQUAL);
  gl.DepthMask(GL_TRUE);
  switch (cam.clearFlags) {
    case CameraClear::SolidColor:
      gl.ClearColor(cam.backgroundColor.r, cam.backgroundColor.g, cam.backgroundColor.b, 1);
      gl.Clear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
      break;
    case CameraClear::Skybox: gl.Clear(GL_DEPTH_BUFFER_BIT); break;
    case CameraClear::DepthOnly: gl.Clear(GL_DEPTH_BUFFER_BIT); break;
    case CameraClear::Nothing: break;
  }

  gl.UseProgram(lit.id);
  gl.UniformMatrix4fv(lit.viewProj, 1, GL_FALSE, viewProj.m);
  gl.UniformMatrix4fv(lit.lightViewProj, 1, GL_FALSE, lightVP.m);
  gl.Uniform1i(lit.tex, 0);
  gl.Uniform1i(lit.shadowMap, 1);
  gl.Uniform1i(lit.shadowMode, shadowMode);
  gl.Uniform1f(lit.shadowTexel, shadow.size ? 1.0f / float(shadow.size) : 0.0f);
  gl.ActiveTexture(GL_TEXTURE1);
  gl.BindTexture(GL_TEXTURE_2D, shadowMode ? shadow.tex : dummyShadow);
  gl.ActiveTexture(GL_TEXTURE0);
  Vec3 ld = light ? light->Direction() : Vec3{0, -1, 0};
  Color lc = light ? light->color * light->intensity : Color::Black();
  gl.Uniform3f(lit.lightDir, ld.x, ld.y, ld.z);
  gl.Uniform3f(lit.lightColor, lc.r, lc.g, lc.b);
  gl.Uniform3f(lit.ambSky, env.ambientSkyColor.r, env.ambientSkyColor.g, env.ambientSkyColor.b);
  gl.Uniform3f(lit.ambEquator, env.ambientEquatorColor.r, env.ambientEquatorColor.g, env.ambientEquatorColor.b);
  gl.Uniform3f(lit.ambGround, env.ambientGroundColor.r, env.ambientGroundColor.g, env.ambientGroundColor.b);
  gl.Uniform3f(lit.cameraPos, camPos.x, camPos.y, camPos.z);
  gl.Uniform1i(lit.fogOn, env.fog ? 1 : 0);
  gl.Uniform3f(lit.fogColor, env.fogColor.r, env.fogColor.g, env.fogColor.b);
  gl.Uniform2f(lit.fogRange, env.fogStart, env.fogEnd);
  gl.Enable(GL_CULL_FACE);
  gl.CullFace(GL_BACK);
  // Meshes wind counter-clockwise about their normals in our left-handed (+z forward) space,
  // which shows as clockwise on screen.
  gl.FrontFace(GL_CW);

  auto visible = [&](const BoundingSphere& s, int layer) {
    if (!frustum.Intersects(s)) return false;
    float cull = cam.CullDistance(layer);
    return cull >= cam.farClipPlane || Distance(camPos, s.centre) - s.radius <= cull;
  };

  const Mat4 identity;
  float identity3[9];
  Mat3From(identity, identity3);
  struct Deferred {
    float distance;
    const Batch* batch;
    std::size_t member;
    MeshRenderer* renderer;
  };
  std::vector<Deferred> blended;

  auto drawBatch = [&](const Batch& b) {
    bool drew = false;
    stats.culled += DrawBatchRuns(
        b, [&](std::size_t i) { return visible(b.ranges[i].bounds, b.members[i]->GetObject().Layer()); },
        [&] {
          gl.UniformMatrix4fv(lit.model, 1, GL_FALSE, identity.m);
          gl.UniformMatrix3fv(lit.normalMat, 1, GL_FALSE, identity3);
          BindMaterial(b.material, *b.members.front());
          drew = true;
        });
    if (drew) ++stats.staticBatches;
  };

  auto drawRenderer = [&](MeshRenderer& r) {
    const CachedMesh& full = MeshOf(r);
    const Mat4& world = r.GetObject().LocalToWorld();
    BoundingSphere bs = TransformBounds(full.data.boundsMin, full.data.boundsMax, world);
    const CachedMesh& m = AtLod(full, LodForSize(bs.radius, Distance(bs.centre, camPos)));
    float nm[9];
    Mat3From(NormalMatrix(world), nm);
    gl.UniformMatrix4fv(lit.model, 1, GL_FALSE, world.m);
    gl.UniformMatrix3fv(lit.normalMat, 1, GL_FALSE, nm);
    BindMaterial(r.GetMaterial(), r);
    DrawElements(m.gpu, 0, std::uint32_t(m.gpu.indexCount));
  };

  // Moving pieces (the vehicles) first: they stand in front of most of the course.
  for (MeshRenderer* r : renderers) {
    if (r->batch_ >= 0) continue;
    const CachedMesh& m = MeshOf(*r);
    BoundingSphere s = TransformBounds(m.data.boundsMin, m.data.boundsMax, r->GetObject().LocalToWorld());
    if (!visible(s, r->GetObject().Layer())) {
      ++stats.culled;
      continue;
    }
    if (r->GetMaterial().Transparent())
      blended.push_back({Distance(camPos, s.centre), nullptr, 0, r});
    else
      drawRenderer(*r);
  }

  for (const Batch& b : batches) {
    if (b.material.Transparent()) {
      for (std::size_t i = 0; i < b.members.size(); ++i)
        if (visible(b.ranges[i].bounds, b.members[i]->GetObject().Layer()))
          blended.push_back({Distance(camPos, b.ranges[i].bounds.centre), &b, i, nullptr});
        else
          ++stats.culled;
      continue;
    }
    drawBatch(b);
  }
  if (cam.clearFlags == CameraClear::Skybox) DrawSky(viewProj.Inverse(), env);
  DrawParticles(cam, viewProj);

  if (!blended.empty()) {
    std::sort(blended.begin(), blended.end(), [](const Deferred& a, const Deferred& b) { return a.distance > b.distance; });
    gl.UseProgram(lit.id);
    gl.Enable(GL_BLEND);
    gl.BlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
    gl.DepthMask(GL_FALSE);
    gl.Enable(GL_CULL_FACE);
    for (const Deferred& d : blended) {
      if (d.renderer) {
        drawRenderer(*d.renderer);
        continue;
      }
      gl.UniformMatrix4fv(lit.model, 1, GL_FALSE, identity.m);
      gl.UniformMatrix3fv(lit.normalMat, 1, GL_FALSE, identity3);
      BindMaterial(d.batch->material, *d.batch->members[d.member]);
      DrawElements(d.batch->gpu, d.batch->ranges[d.member].firstIndex, d.batch->ranges[d.member].indexCount);
    }
    gl.DepthMask(GL_TRUE);
    gl.Disable(GL_BLEND);
  }
  gl.Disable(GL_CULL_FACE);
}

void Renderer::Impl::DrawOverlay() {
  if (!screen || screen->overlay.quads.empty()) return;
  const auto& quads = screen->overlay.quads;
  stats.overlayQuads = int(quads.size());
  floatScratch.clear();
  floatScratch.reserve(quads.size() * 4 * kOverlayFloats);
  for (const OverlayQuad& q : quads)
    for (int i = 0; i < 4; ++i)
      floatScratch.insert(floatScratch.end(),
                          {q.p[i].x, q.p[i].y, q.uv[i].x, q.uv[i].y, q.color.r, q.color.g, q.color.b, q.color.a});
  EnsureQuadIndices(quads.size());
  gl.BindBuffer(GL_ARRAY_BUFFER, overlayVbo);
  std::size_t bytes = floatScratch.size() * sizeof(float);
  if (bytes > overlayVertexCapacity) {
    overlayVertexCapacity = bytes * 2;
    gl.BufferData(GL_ARRAY_BUFFER, GLsizeiptr(overlayVertexCapacity), nullptr, GL_DYNAMIC_DRAW);
  }
  gl.BufferSubData(GL_ARRAY_BUFFER, 0, GLsizeiptr(bytes), floatScratch.data());

  gl.BindFramebuffer(GL_FRAMEBUFFER, final.fbo);
  gl.Viewport(0, 0, final.width, final.height);
  gl.Disable(GL_DEPTH_TEST);
  gl.Disable(GL_CULL_FACE);
  gl.Enable(GL_BLEND);
  gl.BlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
  gl.UseProgram(overlay.id);
  gl.Uniform2f(overlay.screen, float(final.width), float(final.height));
  gl.Uniform1i(overlay.tex, 0);
  gl.ActiveTexture(GL_TEXTURE0);
  gl.BindVertexArray(overlayVao);

  // Consecutive quads with the same texture and clip go out in one call.
  std::size_t start = 0;
  while (start < quads.size()) {
    const OverlayQuad& head = quads[start];
    std::size_t end = start + 1;
    while (end < quads.size() && quads[end].texture == head.texture &&
           std::memcmp(quads[end].clip, head.clip, sizeof head.clip) == 0)
      ++end;
    if (head.clip[2] >= 0) {
      gl.Enable(GL_SCISSOR_TEST);
      int x = int(std::floor(head.clip[0])), w = int(std::ceil(head.clip[2]));
      int h = int(std::ceil(head.clip[3])), y = final.height - int(std::floor(head.clip[1])) - h;
      gl.Scissor(x, y, std::max(w, 0), std::max(h, 0));
    } else {
      gl.Disable(GL_SCISSOR_TEST);
    }
    gl.BindTexture(GL_TEXTURE_2D, TextureId(head.texture));
    gl.DrawElements(GL_TRIANGLES, GLsizei((end - start) * 6), GL_UNSIGNED_INT,
                    reinterpret_cast<void*>(start * 6 * sizeof(std::uint32_t)));
    ++stats.drawCalls;
    stats.triangles += (end - start) * 2;
    start = end;
  }
  gl.Disable(GL_SCISSOR_TEST);
  gl.Disable(GL_BLEND);
}

void Renderer::Impl::Draw() {
  stats = {};
  ++frames;
  if (frames % kTextureSweepFrames == 0) SweepTextures();
  SyncSize();
  SyncTargets();
  CheckStatics();
  if (staticsDirty) RebuildStatics();
  else if (staticsNew) BatchNewStatics();
  if (rebakeNext != SIZE_MAX) RebakeSome();
  BuildParticles();

  // Cameras with no clear still start from black, not from the last frame's leftovers.
  gl.BindFramebuffer(GL_FRAMEBUFFER, scene.fbo);
  gl.Viewport(0, 0, scene.width, scene.height);
  gl.ClearColor(0, 0, 0, 1);
  gl.DepthMask(GL_TRUE);
  gl.Clear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);

  std::vector<Camera*> order = cameras;
  std::stable_sort(order.begin(), order.end(), [](const Camera* a, const Camera* b) { return a->depth < b->depth; });
  for (Camera* c : order) {
    DrawCamera(*c);
    ++stats.cameras;
  }

  // Resolve or scale the 3D frame into the full-size frame image, then lay the overlay over it.
  gl.BindFramebuffer(GL_READ_FRAMEBUFFER, scene.fbo);
  gl.BindFramebuffer(GL_DRAW_FRAMEBUFFER, final.fbo);
  const bool same = scene.width == final.width && scene.height == final.height;
  gl.BlitFramebuffer(0, 0, scene.width, scene.height, 0, 0, final.width, final.height, GL_COLOR_BUFFER_BIT,
                     same ? GL_NEAREST : GL_LINEAR);
  DrawOverlay();
  gl.BindFramebuffer(GL_FRAMEBUFFER, 0);
  gl.BindVertexArray(0);
}

// ---------------------------------------------------------------- Renderer

Renderer::Renderer() : impl_(std::make_unique<Impl>()) {}
Renderer::~Renderer() = default;

std::unique_ptr<Renderer> Renderer::Create(Engine& engine, const WindowOptions& options, std::string& error) {
  std::unique_ptr<Renderer> r(new Renderer());
  Impl& d = *r->impl_;
  d.engine = &engine;
  if (!options.glProblem.empty()) engine.Log().Warning(options.glProblem);
  d.window = Window::Open(options, error);
  if (!d.window) return nullptr;
  if (!d.Init(error)) return nullptr;
  d.quality = engine.GetService<QualitySettings>();
  d.screen = engine.GetService<ScreenInfo>();
  d.adaptive.SetEnabled(!d.window->Offscreen() && engine.GetSettings().GetBool("render.adaptive_resolution", true));

  int mb = 0;
  if (d.gl.HasExtension("GL_NVX_gpu_memory_info")) {
    GLint kb = 0;
    d.gl.GetIntegerv(kGpuMemoryDedicatedNvx, &kb);
    mb = kb / 1024;
  } else if (d.gl.HasExtension("GL_ATI_meminfo")) {
    GLint kb[4] = {};
    d.gl.GetIntegerv(kTextureFreeMemoryAti, kb);
    mb = kb[0] / 1024;
  }
  if (mb <= 0) mb = d.window->MesaVideoMemoryMB();
  const bool software = QualitySettings::IsSoftwareRenderer(d.driver);
  if (d.quality) d.quality->SetDriverGraphicsMemory(mb, software);
  engine.Log().Info("render: " + d.driver + " (" + d.window->VideoDriver() + " video driver" +
                    (d.window->Offscreen() ? ", offscreen" : "") + "); graphics memory " +
                    (mb > 0 ? std::to_string(mb) + " MB from the driver" : "not reported by the driver") +
                    (software ? "; software rasteriser, a low-end device" : "") +
                    (d.quality ? "; the game sees " + std::to_string(d.quality->GraphicsMemoryMB()) + " MB" : ""));

  // Components that became active before the renderer existed.
  auto adopt = [](auto list, auto&& add) {
    for (auto* c : list)
      if (c->IsActiveAndEnabled()) add(*c);
  };
  Renderer& self = *r;
  adopt(engine.FindAll<Camera>(), [&](Camera& c) { self.Add(c); });
  adopt(engine.FindAll<MeshRenderer>(), [&](MeshRenderer& c) { self.Add(c); });
  adopt(engine.FindAll<Light>(), [&](Light& c) { self.Add(c); });
  adopt(engine.FindAll<RenderSettings>(), [&](RenderSettings& c) { self.Add(c); });
  adopt(engine.FindAll<ParticleSystem>(), [&](ParticleSystem& c) { self.Add(c); });
  d.SyncSize();
  return r;
}

void Renderer::EndFrame() {
  if (impl_->window->Offscreen()) return;  // drawn on demand only
  impl_->Draw();
  Impl& d = *impl_;
  d.gl.BindFramebuffer(GL_READ_FRAMEBUFFER, d.final.fbo);
  d.gl.BindFramebuffer(GL_DRAW_FRAMEBUFFER, 0);
  d.gl.BlitFramebuffer(0, 0, d.final.width, d.final.height, 0, 0, d.width, d.height, GL_COLOR_BUFFER_BIT, GL_NEAREST);
  d.gl.BindFramebuffer(GL_FRAMEBUFFER, 0);
  d.window->Present();
  // The interval between presents is what the player sees; it includes the driver's own work,
  // which a software rasteriser does in its threads while the swap waits.
  auto now = std::chrono::steady_clock::now();
  if (d.presented) {
    double seconds = std::chrono::duration<double>(now - d.lastPresent).count();
    if (d.presentIntervalsMs.size() < kMaxKeptIntervals) d.presentIntervalsMs.push_back(float(seconds * 1000));
    if (d.adaptive.AddFrame(seconds))
      d.engine->Log().Info("render: 3D frame at " + std::to_string(int(std::lround(d.adaptive.Scale() * 100))) +
                           " % of the quality level's resolution");
  }
  d.lastPresent = now;
  d.presented = true;
}

void Renderer::BeforeSceneSwitch() {
  // Content textures are kept per scene: the next scene reloads what it uses and the GPU copies of
  // the rest go at the next sweep, once nothing else holds them.
  impl_->contentTextures.clear();
}

void Renderer::AfterSceneSwitch() {
  // The frame that loaded the scene is not a frame of it.
  impl_->presented = false;
  impl_->adaptive.Restart();
  // Bake the new scene's static pieces now rather than on its first drawn frame.
  impl_->SweepTextures();
  impl_->CheckStatics();
  if (impl_->staticsDirty) impl_->RebuildStatics();
  else if (impl_->staticsNew) impl_->BatchNewStatics();
}

void Renderer::RenderFrame() { impl_->Draw(); }

float Renderer::ResolutionScale() const { return impl_->adaptive.Scale(); }

std::vector<float> Renderer::TakePresentIntervals() {
  std::vector<float> out;
  out.swap(impl_->presentIntervalsMs);
  return out;
}

void Renderer::Finish() { impl_->gl.Finish(); }

bool Renderer::ReadFrame(Texture& out, std::string& error) {
  Impl& d = *impl_;
  d.Draw();
  if (!d.final.fbo) {
    error = "no frame image to read";
    return false;
  }
  const int w = d.final.width, h = d.final.height;
  std::vector<std::uint8_t> px(std::size_t(w) * std::size_t(h) * 4);
  d.gl.BindFramebuffer(GL_READ_FRAMEBUFFER, d.final.fbo);
  d.gl.ReadBuffer(GL_COLOR_ATTACHMENT0);
  d.gl.PixelStorei(GL_PACK_ALIGNMENT, 1);
  d.gl.ReadPixels(0, 0, w, h, GL_RGBA, GL_UNSIGNED_BYTE, px.data());
  d.gl.BindFramebuffer(GL_FRAMEBUFFER, 0);
  if (d.gl.GetError() != GL_NO_ERROR) {
    error = "reading the frame image failed";
    return false;
  }
  // GL rows run bottom up; images run top down. The frame is opaque whatever the overlay wrote.
  std::vector<std::uint8_t> flipped(px.size());
  const std::size_t row = std::size_t(w) * 4;
  for (int y = 0; y < h; ++y) std::memcpy(&flipped[std::size_t(y) * row], &px[std::size_t(h - 1 - y) * row], row);
  for (std::size_t i = 3; i < flipped.size(); i += 4) flipped[i] = 255;
  out.SetPixels(w, h, std::move(flipped));
  return true;
}

bool Renderer::SaveScreenshot(const std::string& pngPath, std::string& error) {
  Texture frame;
  if (!ReadFrame(frame, error)) {
    error = pngPath + ": " + error;
    return false;
  }
  return WritePngFile(pngPath, frame, error);
}

const RenderStats& Renderer::Stats() const { return impl_->stats; }
Window& Renderer::GetWindow() { return *impl_->window; }
const std::string& Renderer::DriverDescription() const { return impl_->driver; }

// ---------------------------------------------------------------- registration

namespace {
template <class T>
void AddOnce(std::vector<T*>& v, T& c) {
  if (std::find(v.begin(), v.end(), &c) == v.end()) v.push_back(&c);
}
template <class T>
void RemoveFrom(std::vector<T*>& v, T& c) {
  v.erase(std::remove(v.begin(), v.end(), &c), v.end());
}
}  // namespace

void Renderer::Add(Camera& c) { AddOnce(impl_->cameras, c); }
void Renderer::Remove(Camera& c) { RemoveFrom(impl_->cameras, c); }
void Renderer::Add(Light& l) { AddOnce(impl_->lights, l); }
void Renderer::Remove(Light& l) { RemoveFrom(impl_->lights, l); }
void Renderer::Add(RenderSettings& s) { AddOnce(impl_->settings, s); }
void Renderer::Remove(RenderSettings& s) { RemoveFrom(impl_->settings, s); }
void Renderer::Add(ParticleSystem& p) { AddOnce(impl_->particleSystems, p); }
void Renderer::Remove(ParticleSystem& p) { RemoveFrom(impl_->particleSystems, p); }

void Renderer::Add(MeshRenderer& r) {
  auto& list = impl_->renderers;
  if (r.slot_ >= 0 && std::size_t(r.slot_) < list.size() && list[std::size_t(r.slot_)] == &r) return;
  r.slot_ = int(list.size());
  r.batch_ = -1;
  r.mesh_ = nullptr;  // may point into another renderer's cache
  list.push_back(&r);
  if (r.IsStatic()) impl_->staticsNew = true;
}

void Renderer::Remove(MeshRenderer& r) {
  auto& list = impl_->renderers;
  if (r.slot_ < 0 || std::size_t(r.slot_) >= list.size() || list[std::size_t(r.slot_)] != &r) return;
  MeshRenderer* last = list.back();
  list[std::size_t(r.slot_)] = last;
  last->slot_ = r.slot_;
  list.pop_back();
  if (r.batch_ >= 0) impl_->staticsDirty = true;  // its batch must not draw it (or touch it) again
  r.slot_ = -1;
  r.batch_ = -1;
}

}  // namespace kr
