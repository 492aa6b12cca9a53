// Renderer resources: meshes and model parts uploaded once and shared, textures uploaded when they
// change and freed once nothing holds them, the frame targets sized to the window and the quality.
#include <algorithm>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>

#include "engine/render/image_file.h"

#include "engine/render/internal/renderer_impl.h"

namespace kr {

namespace {

// What makes an uploaded picture idle: not drawn for 10 s at 60 frames a second, and 256 KB or more.
constexpr long long kIdleTextureFrames = 600;
constexpr std::size_t kIdleTextureBytes = 256 * 1024;
// At a scene switch a picture unseen for a second, or not drawn at all in the scene that ends (the
// menu's, after a short loading scene), gives its GPU copy up whatever its size: the menu's icons
// and labels are not held through a level. What the new scene shows is uploaded again at the
// switch, behind the loading page (AfterSceneSwitch).
constexpr long long kSwitchIdleFrames = 60;

}  // namespace

static_assert(sizeof(MeshVertex) == 32, "MeshVertex is uploaded as 3 + 3 + 2 floats");

GpuMesh Renderer::Impl::Upload(const MeshData& m) {
  GpuMesh g;
  gl.GenVertexArrays(1, &g.vao);
  gl.GenBuffers(1, &g.vbo);
  gl.GenBuffers(1, &g.ibo);
  gl.BindVertexArray(g.vao);
  gl.BindBuffer(GL_ARRAY_BUFFER, g.vbo);
  gl.BufferData(GL_ARRAY_BUFFER, GLsizeiptr(m.vertices.size() * sizeof(MeshVertex)), m.vertices.data(), GL_STATIC_DRAW);
  gl.BindBuffer(GL_ELEMENT_ARRAY_BUFFER, g.ibo);
  // The driver keeps its own copy of every buffer (a software rasteriser in our memory), so indices
  // go as 16 bits wherever the vertices allow: most parts and primitives have fewer than 65536.
  if (m.vertices.size() <= 0x10000) {
    std::vector<std::uint16_t> narrow(m.indices.begin(), m.indices.end());
    gl.BufferData(GL_ELEMENT_ARRAY_BUFFER, GLsizeiptr(narrow.size() * sizeof(std::uint16_t)), narrow.data(), GL_STATIC_DRAW);
    g.indexType = GL_UNSIGNED_SHORT;
  } else {
    gl.BufferData(GL_ELEMENT_ARRAY_BUFFER, GLsizeiptr(m.indices.size() * sizeof(std::uint32_t)), m.indices.data(),
                  GL_STATIC_DRAW);
  }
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

const GpuMesh& Renderer::Impl::GpuOf(const CachedMesh& m) {
  if (!m.gpu.vao) m.gpu = Upload(m.Data());
  return m.gpu;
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
    c.own = BuildMesh(s);
    return meshes.emplace(std::move(key), std::move(c)).first->second;
  }
  const Model* model = ModelFile(s.model, who);
  const ModelPart* part = model ? model->Find(s.part) : nullptr;
  if (model && !part)
    engine->Log().Error("MeshRenderer.part on " + who.GetObject().Path() + ": \"" + s.model + "\" has no part \"" +
                        s.part + "\"; drawing nothing");
  CachedMesh& full = meshes.emplace(key, CachedMesh{}).first->second;
  if (!part) return full;
  // Models are never dropped from their cache, so the part's levels stay where they are.
  full.part = &part->lods[0];
  full.lods.push_back(&full);
  for (std::size_t l = 1; l < part->lods.size(); ++l) {
    CachedMesh& c = meshes.emplace(key + "@" + std::to_string(l), CachedMesh{}).first->second;
    c.part = &part->lods[l];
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

const CachedMesh& Renderer::Impl::Prepare(const MeshRenderer& r) {
  const CachedMesh& mesh = MeshFor(r.Shape(), r);
  // A static piece draws from its batch; a moving one from its own buffers at every level of detail.
  // Hidden ones (the vehicles a level keeps for the player's pick) upload when first drawn: the costly
  // part, reading the model and making its levels, is done here all the same, and a level keeps
  // several times the vehicles it shows.
  if (!r.IsStatic() && r.IsActiveAndEnabled()) {
    if (mesh.lods.empty()) GpuOf(mesh);
    for (const CachedMesh* level : mesh.lods) GpuOf(*level);
  }
  const Material& m = r.GetMaterial();
  if (!m.texture.empty()) TextureId(ContentTexture(m.texture, "MeshRenderer.texture on " + r.GetObject().Path(), true));
  return mesh;
}

GLuint Renderer::Impl::TextureId(const TexturePtr& t) {
  if (!t || t->Empty()) return whiteTex;
  auto it = t->gpuId ? uploaded.find(t->gpuId) : uploaded.end();
  // gpuId may come from another renderer's context; only trust ids this renderer handed out.
  bool ours = it != uploaded.end() && it->second.lock().get() == t.get();
  t->gpuDrawnFrame = frames;
  if (ours && t->gpuVersion == t->Version()) return t->gpuId;
  // Pixels() decodes a picture again if it dropped its pixels after an earlier upload.
  if (t->Pixels().size() != std::size_t(t->Width()) * std::size_t(t->Height()) * 4) return whiteTex;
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
  // The levels are made here: on a software rasteriser glGenerateMipmap compiles a blit shader on
  // its first call, 0.1 s of a launch's first scene.
  if (mips) {
    std::vector<std::uint8_t> level, next;
    const std::uint8_t* src = t->Pixels().data();
    for (int l = 1, w = t->Width(), h = t->Height(); w > 1 || h > 1; ++l) {
      HalveRgba(src, w, h, next, w, h);
      level.swap(next);
      src = level.data();
      gl.TexImage2D(GL_TEXTURE_2D, l, GL_RGBA8, w, h, 0, GL_RGBA, GL_UNSIGNED_BYTE, src);
    }
  }
  gl.TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER,
                   mips ? GL_LINEAR_MIPMAP_LINEAR : (t->linear ? GL_LINEAR : GL_NEAREST));
  gl.TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, t->linear ? GL_LINEAR : GL_NEAREST);
  t->gpuId = id;
  t->gpuVersion = t->Version();
  uploaded[id] = t;
  // The driver holds its own copy now (in our memory, on a software rasteriser).
  t->DropPixels();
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
  } else {
    t->KeepImageFile(std::make_shared<const std::string>(std::move(bytes)));
  }
  contentTextures.emplace(path, t);
  return t;
}

void Renderer::Impl::SweepTextures(bool sceneSwitch) {
  for (auto it = uploaded.begin(); it != uploaded.end();) {
    std::shared_ptr<const Texture> t = it->second.lock();
    // A large picture that can be made again and has not been drawn for a while (a page's picture
    // kept by its page while another shows, a menu picture during a level) gives its GPU copy up
    // too; drawing it again decodes and uploads it.
    const long long unseen = t ? frames - t->gpuDrawnFrame : 0;
    const std::size_t bytes = t ? std::size_t(t->Width()) * std::size_t(t->Height()) * 4 : 0;
    const bool idle = t && t->Redecodable() &&
                      ((sceneSwitch && (unseen > kSwitchIdleFrames || t->gpuDrawnFrame <= lastSwitchFrame)) ||
                       (unseen > kIdleTextureFrames && bytes >= kIdleTextureBytes));
    if (!t || idle) {
      gl.DeleteTextures(1, &it->first);
      if (t) t->gpuId = 0;
      it = uploaded.erase(it);
    } else {
      ++it;
    }
  }
}

void Renderer::Impl::UploadScratch(GLuint vbo, std::size_t& capacityBytes) {
  gl.BindBuffer(GL_ARRAY_BUFFER, vbo);
  std::size_t bytes = floatScratch.size() * sizeof(float);
  if (bytes > capacityBytes) {
    capacityBytes = bytes * 2;
    gl.BufferData(GL_ARRAY_BUFFER, GLsizeiptr(capacityBytes), nullptr, GL_DYNAMIC_DRAW);
  }
  gl.BufferSubData(GL_ARRAY_BUFFER, 0, GLsizeiptr(bytes), floatScratch.data());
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
  // A visible window's own framebuffer takes the finished frame, which saves a window-sized image
  // (the driver's, in our memory on a software rasteriser). A multisampled frame resolves into a
  // frame image first (resolving into a framebuffer of another format is an error on OpenGL ES),
  // and offscreen runs keep theirs, since a hidden window's pixels need not be kept.
  if (window->Offscreen() || scene.samples > 0) {
    if (final.width != width || final.height != height) MakeTarget(final, width, height, 0, false);
  } else if (final.fbo) {
    FreeTarget(final);
  }
  int shadowSize = q.shadows ? q.shadowMapSize : 0;
  if (shadowSize > 0 && (shadow.size != shadowSize || shadow.blend != q.blendShadowTexels))
    MakeShadowMap(shadowSize, q.blendShadowTexels);
  else if (shadowSize == 0 && shadow.tex)
    FreeShadowMap();  // a level without shadows after a page with them (4 to 16 MB of depth)
}

}  // namespace kr
