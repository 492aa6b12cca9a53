// Renderer: the frame sequence and the service's own calls. The parts of a frame live beside this
// file: set-up, resources, static batches, shadows, sky, particles, cameras and the overlay.
#include "engine/render/renderer.h"

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <unordered_set>

#if defined(__GLIBC__)
#include <malloc.h>
#endif

#include "engine/render/camera.h"
#include "engine/render/image_file.h"
#include "engine/render/internal/renderer_impl.h"
#include "engine/render/light.h"

namespace kr {

namespace {

constexpr GLenum kGpuMemoryDedicatedNvx = 0x9047;  // GL_GPU_MEMORY_INFO_DEDICATED_VIDMEM_NVX, kilobytes
constexpr GLenum kTextureFreeMemoryAti = 0x87FC;   // GL_TEXTURE_FREE_MEMORY_ATI, kilobytes (4 values)
constexpr int kTextureSweepFrames = 300;          // how often textures of dead Texture objects are freed
// Present intervals kept for a reader that never takes them: about an hour at 60 frames a second.
constexpr std::size_t kMaxKeptIntervals = 1 << 18;

}  // namespace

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

  // Resolve or scale the 3D frame into the full-size frame image (the window's own framebuffer when
  // there is no frame target), then lay the overlay over it.
  gl.BindFramebuffer(GL_READ_FRAMEBUFFER, scene.fbo);
  gl.BindFramebuffer(GL_DRAW_FRAMEBUFFER, final.fbo);
  const bool same = scene.width == width && scene.height == height;
  gl.BlitFramebuffer(0, 0, scene.width, scene.height, 0, 0, width, height, GL_COLOR_BUFFER_BIT,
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
  if (d.final.fbo) {
    d.gl.BindFramebuffer(GL_READ_FRAMEBUFFER, d.final.fbo);
    d.gl.BindFramebuffer(GL_DRAW_FRAMEBUFFER, 0);
    d.gl.BlitFramebuffer(0, 0, d.final.width, d.final.height, 0, 0, d.width, d.height, GL_COLOR_BUFFER_BIT, GL_NEAREST);
    d.gl.BindFramebuffer(GL_FRAMEBUFFER, 0);
  }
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
  Impl& d = *impl_;
  // The frame that loaded the scene is not a frame of it.
  d.presented = false;
  d.adaptive.Restart();
  // The last scene's batches go before the new scene's meshes are made, so the two are never held
  // at once; every static piece left is baked again below.
  if (!d.batches.empty()) {
    d.FreeBatches();
    for (MeshRenderer* r : d.renderers) r->batch_ = -1;
    d.staticsDirty = true;
  }
  // Bake the new scene's static pieces now rather than on its first drawn frame, and make the
  // meshes and textures of every renderer in it, the inactive ones too (the vehicles a level keeps
  // hidden until it shows one): behind the loading page, not on the frame that first draws them.
  // First the last scene's pictures and the frame images and shadow map of its quality level go
  // (the new scene has set its own by now), so they are not held beside the new scene's meshes.
  d.SweepTextures(true);
  d.SyncSize();
  d.SyncTargets();
  std::unordered_set<const CachedMesh*> live;
  auto keep = [&](const CachedMesh& m) {
    live.insert(&m);
    live.insert(m.lods.begin(), m.lods.end());
  };
  for (const MeshRenderer* r : d.engine->FindAll<MeshRenderer>(true)) keep(d.Prepare(*r));
  for (const MeshRenderer* r : d.renderers) keep(d.MeshFor(r->Shape(), *r));  // those on their way out too
  // Meshes no renderer of this scene uses go (primitives sized for the last course, buffers of its
  // moving pieces); model files stay read, so a part the next scene shares costs nothing again.
  // An inactive renderer forgets its mesh when it becomes active (Add), so none points at these.
  for (auto it = d.meshes.begin(); it != d.meshes.end();) {
    if (live.count(&it->second)) {
      ++it;
    } else {
      d.Free(it->second.gpu);
      it = d.meshes.erase(it);
    }
  }
  d.CheckStatics();
  if (d.staticsDirty) d.RebuildStatics();
  else if (d.staticsNew) d.BatchNewStatics();
  // The interface's pictures and texts as the new scene shows them (the interface filled the
  // overlay in its own switch hook, before this one).
  if (d.screen)
    for (const OverlayQuad& q : d.screen->overlay.quads)
      if (q.texture) d.TextureId(q.texture);
  d.lastSwitchFrame = d.frames;
#if defined(__GLIBC__)
  // The old scene's objects and the driver's copies of its buffers were freed in small pieces that
  // the allocator keeps unless told; behind the loading page is the time to give them back.
  malloc_trim(0);
#endif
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
  if (!d.scene.fbo) {
    error = "no frame image to read";
    return false;
  }
  const int w = d.width, h = d.height;
  std::vector<std::uint8_t> px(std::size_t(w) * std::size_t(h) * 4);
  // The window's framebuffer reads from the buffer it draws to (the back one) unless told otherwise.
  d.gl.BindFramebuffer(GL_READ_FRAMEBUFFER, d.final.fbo);
  if (d.final.fbo) d.gl.ReadBuffer(GL_COLOR_ATTACHMENT0);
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
