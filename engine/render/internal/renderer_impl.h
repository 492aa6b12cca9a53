// Internal to engine/render: the state behind Renderer, shared by the module's .cpp files, one per
// part of the frame (set-up, resources, static batches, shadows, sky, particles, cameras, overlay).
// Included by those files only; never by a public header.
#pragma once

#include <chrono>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include "engine/core/engine.h"
#include "engine/render/adaptive_resolution.h"
#include "engine/render/gl_functions.h"
#include "engine/render/internal/gl_programs.h"
#include "engine/render/internal/gpu_mesh.h"
#include "engine/render/material.h"
#include "engine/render/mesh_renderer.h"
#include "engine/render/model.h"
#include "engine/render/particle_system.h"
#include "engine/render/quality_settings.h"
#include "engine/render/render_settings.h"
#include "engine/render/renderer.h"
#include "engine/render/static_batch.h"
#include "engine/surface/screen.h"

namespace kr {

class Light;

namespace render_internal {

constexpr int kParticleFloats = 10;  // centre 3, corner 2, colour 4, size 1
constexpr int kOverlayFloats = 8;    // position 2, uv 2, colour 4

struct Batch {
  Material material;
  GpuMesh gpu;
  std::vector<MeshRenderer*> members;  // valid until the next rebuild (removal forces one first)
  std::vector<BatchRange> ranges;      // parallel to members, contiguous in index order
  int lod = 0;                         // level of detail its members were baked at
};

struct Target {
  GLuint fbo = 0, color = 0, depth = 0;
  int width = 0, height = 0, samples = 0;
};

struct ShadowMap {
  GLuint fbo = 0, tex = 0;
  int size = 0;
  bool blend = false;  // linear (four-texel) compare filtering
};

// A transparent piece waiting for the blended pass: a renderer, or one member of a static batch.
struct BlendedPiece {
  float distance;  // from the camera, metres; drawn farthest first
  const Batch* batch;
  std::size_t member;
  MeshRenderer* renderer;
};

}  // namespace render_internal

// The module's own .cpp files name these types as their own.
using namespace render_internal;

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
  long long lastSwitchFrame = -1;  // `frames` at the last scene switch: the old scene's last frame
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
  bool BuildPrograms(std::string& error);
  void MakeFixedTextures();
  void MakeQuadBuffers();
  GpuMesh Upload(const MeshData& m);
  // `m`'s own buffers, uploaded on first use.
  const GpuMesh& GpuOf(const CachedMesh& m);
  void Free(GpuMesh& m);
  const CachedMesh& MeshFor(const MeshShape& s, const MeshRenderer& who);
  const CachedMesh& MeshOf(MeshRenderer& r);
  // Makes the mesh (its model file and levels of detail) and the texture `r` draws with, without
  // drawing; `r` may be inactive. Returns the mesh.
  const CachedMesh& Prepare(const MeshRenderer& r);
  const Model* ModelFile(const std::string& path, const MeshRenderer& who);
  GLuint TextureId(const TexturePtr& t);
  TexturePtr ContentTexture(const std::string& path, const std::string& who, bool repeat);
  // Frees the GPU copies of textures nobody holds, and of redecodable ones that are idle: large ones
  // after kIdleTextureFrames; at a scene switch, any size once unseen for kSwitchIdleFrames or not
  // drawn since the switch before (lastSwitchFrame).
  void SweepTextures(bool sceneSwitch = false);
  void EnsureQuadIndices(std::size_t quads);
  // Copies floatScratch into a dynamic vertex buffer, which grows to twice the need when short.
  void UploadScratch(GLuint vbo, std::size_t& capacityBytes);
  bool MakeTarget(Target& t, int w, int h, int samples, bool withDepth);
  void FreeTarget(Target& t);
  bool MakeShadowMap(int size, bool blend);
  void FreeShadowMap();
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
  void ClearCamera(const Camera& cam);
  // Uniforms of the lit program that hold for a whole camera: view, main light, shadows, ambient, fog.
  void SetLitPass(const Mat4& viewProj, const Vec3& camPos, const Mat4& lightViewProj, int shadowMode);
  // A renderer outside the static batches, at the level of detail its size from `camPos` asks for.
  void DrawRenderer(MeshRenderer& r, const Vec3& camPos);
  void DrawBlended(std::vector<BlendedPiece>& pieces, const Vec3& camPos);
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

}  // namespace kr
