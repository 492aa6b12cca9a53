// Renderer: the service that draws. It owns the Window and the GL context and, in EndFrame,
// draws every enabled Camera in depth order (sky, static batches, other meshes, particles,
// blended materials), then the OverlayList of ScreenInfo over them, then presents.
//
// Window runs draw and present every frame. Offscreen runs (headless with rendering) draw only on
// demand, through RenderFrame / SaveScreenshot, so fixed-step automation runs stay fast.
//
// Components (Camera, MeshRenderer, Light, RenderSettings, ParticleSystem) add themselves when they
// become active and leave when they become inactive; the renderer never walks the scene tree.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "engine/core/service.h"
#include "engine/render/window.h"
#include "engine/surface/texture.h"

namespace kr {

class Engine;
class Camera;
class MeshRenderer;
class Light;
class RenderSettings;
class ParticleSystem;

// Counts of the last drawn frame.
struct RenderStats {
  int drawCalls = 0;      // every glDraw*, shadow pass and overlay included
  long long triangles = 0;
  int cameras = 0;
  int staticBatches = 0;  // merged buffers that drew at least once this frame
  int culled = 0;         // renderers (or batch members) skipped by frustum or layer distance
  int particles = 0;
  int overlayQuads = 0;
};

class Renderer : public Service {
 public:
  // Opens the window and context, loads GL and compiles the shaders. Null with `error` when any of
  // it fails. Components already active in `engine` are picked up.
  static std::unique_ptr<Renderer> Create(Engine& engine, const WindowOptions& options, std::string& error);
  ~Renderer() override;

  void EndFrame() override;
  void BeforeSceneSwitch() override;
  void AfterSceneSwitch() override;

  // Draws the current state into the frame image without presenting it.
  void RenderFrame();
  // Blocks until the graphics driver has finished every command given so far (timing).
  void Finish();
  // Draws the current state and copies the frame image (window size, RGBA8, top row first).
  bool ReadFrame(Texture& out, std::string& error);
  // Draws the current state and writes it as a PNG. False with `error` naming the file.
  bool SaveScreenshot(const std::string& pngPath, std::string& error);

  const RenderStats& Stats() const;
  // The adaptive share of the quality level's 3D resolution, per side (see AdaptiveResolution).
  float ResolutionScale() const;
  // Milliseconds between the window's presents since the last call (none offscreen), oldest first.
  std::vector<float> TakePresentIntervals();
  Window& GetWindow();
  // "vendor, renderer, version" of the GL driver, for logs.
  const std::string& DriverDescription() const;

  // --- called by the components ---
  void Add(Camera& c);
  void Remove(Camera& c);
  void Add(MeshRenderer& r);
  void Remove(MeshRenderer& r);
  void Add(Light& l);
  void Remove(Light& l);
  void Add(RenderSettings& s);
  void Remove(RenderSettings& s);
  void Add(ParticleSystem& p);
  void Remove(ParticleSystem& p);

 private:
  Renderer();
  struct Impl;
  std::unique_ptr<Impl> impl_;
};

}  // namespace kr
