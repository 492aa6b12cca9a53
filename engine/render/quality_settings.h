// QualitySettings: the render quality level (0 lowest to 5 highest) and the graphics memory size.
// Installed in every run, so game code can read and set them headless too; the renderer reads the
// current level every frame and rebuilds what it changes (shadow map, frame resolution, MSAA).
//
// Settings: render.quality (level at start, default 3), host.graphics_memory_mb (the memory the
// device is said to have; 0, the default, leaves it to the driver), render.graphics_memory_mb (used
// when neither the setting above nor the driver says, default 1024).
//
// A software rasteriser (llvmpipe, softpipe, swrast) stands for a low-end device whatever memory
// it reports: it reports the machine's RAM, and every pixel costs CPU time.
#pragma once

#include <cstdint>
#include <string>

#include "engine/core/service.h"

namespace kr {

class Settings;

// What one level costs. Levels rise in cost monotonically.
struct QualityLevelInfo {
  const char* name;
  bool shadows;
  int shadowMapSize;       // texels per side
  float shadowDistance;    // metres from the camera that shadows cover
  bool softShadows;        // 3x3 filtered lookups instead of one
  bool blendShadowTexels;  // a lookup blends the four nearest texels (smooth edges); else one texel,
                           // about a quarter of the cost on a software rasteriser
  float particleFraction;  // share of particles drawn
  float resolutionScale;   // 3D frame size relative to the window
  int msaaSamples;         // 0: none
};

class QualitySettings : public Service {
 public:
  static constexpr int kLevelCount = 6;
  static constexpr int kDefaultMemoryMB = 1024;
  // What a software rasteriser is taken to have: the top of the low-end class.
  static constexpr int kSoftwareRendererMB = 512;

  explicit QualitySettings(const Settings& settings);

  int GetQualityLevel() const { return level_; }
  // Out-of-range levels are clamped to [0, 5].
  void SetQualityLevel(int level);
  const QualityLevelInfo& Current() const { return Level(level_); }
  static const QualityLevelInfo& Level(int level);

  // Megabytes of graphics memory: host.graphics_memory_mb when set, else what the driver
  // reported, else render.graphics_memory_mb.
  int GraphicsMemoryMB() const {
    return override_mb_ > 0 ? override_mb_ : driver_mb_ > 0 ? driver_mb_ : setting_mb_;
  }
  bool GraphicsMemoryFromDriver() const { return override_mb_ <= 0 && driver_mb_ > 0; }
  // Told by the renderer once it has a context; 0 or less: the driver does not say. A software
  // rasteriser counts as kSoftwareRendererMB at most, whatever it reports.
  void SetDriverGraphicsMemory(int megabytes, bool softwareRenderer = false);
  // True for the renderer strings of Mesa's software rasterisers.
  static bool IsSoftwareRenderer(const std::string& rendererString);

 private:
  int level_ = 3;
  int setting_mb_ = kDefaultMemoryMB;
  int driver_mb_ = 0;
  int override_mb_ = 0;
};

}  // namespace kr
