// QualitySettings: the render quality level (0 lowest to 5 highest) and the graphics memory size.
// Installed in every run, so game code can read and set them headless too; the renderer reads the
// current level every frame and rebuilds what it changes (shadow map, frame resolution, MSAA).
//
// Settings: render.quality (level at start, default 3), render.graphics_memory_mb (used when the
// driver does not report its memory, default 1024).
#pragma once

#include <cstdint>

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
  float particleFraction;  // share of particles drawn
  float resolutionScale;   // 3D frame size relative to the window
  int msaaSamples;         // 0: none
};

class QualitySettings : public Service {
 public:
  static constexpr int kLevelCount = 6;
  static constexpr int kDefaultMemoryMB = 1024;

  explicit QualitySettings(const Settings& settings);

  int GetQualityLevel() const { return level_; }
  // Out-of-range levels are clamped to [0, 5].
  void SetQualityLevel(int level);
  const QualityLevelInfo& Current() const { return Level(level_); }
  static const QualityLevelInfo& Level(int level);

  // Megabytes of graphics memory: what the driver reported, else the setting.
  int GraphicsMemoryMB() const { return driver_mb_ > 0 ? driver_mb_ : setting_mb_; }
  bool GraphicsMemoryFromDriver() const { return driver_mb_ > 0; }
  // Told by the renderer once it has a context; 0 or less: the driver does not say.
  void SetDriverGraphicsMemory(int megabytes) { driver_mb_ = megabytes; }

 private:
  int level_ = 3;
  int setting_mb_ = kDefaultMemoryMB;
  int driver_mb_ = 0;
};

}  // namespace kr
