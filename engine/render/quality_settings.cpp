#include "engine/render/quality_settings.h"

#include <algorithm>

#include "engine/core/settings.h"

namespace kr {

namespace {

// Low levels drop shadows and render the 3D frame at a lower resolution (the overlay stays
// sharp); the top level adds soft shadows and multisampling.
// The shadow lookup is most of a frame's pixel cost on a software rasteriser, so the middle levels
// take one texel per lookup (a quarter of the work of a blended one) from a 1024 map, whose texels
// of 4 to 6 cm keep the steps along a shadow's edge small.
constexpr QualityLevelInfo kLevels[QualitySettings::kLevelCount] = {
    {"Lowest", false, 0, 0, false, false, 0.25f, 0.5f, 0},
    {"Low", false, 0, 0, false, false, 0.5f, 0.75f, 0},
    {"Medium", true, 1024, 40, false, false, 0.75f, 1.0f, 0},
    {"High", true, 1024, 60, false, false, 1.0f, 1.0f, 0},
    {"Higher", true, 2048, 80, true, true, 1.0f, 1.0f, 0},
    {"Highest", true, 2048, 100, true, true, 1.0f, 1.0f, 4},
};

}  // namespace

QualitySettings::QualitySettings(const Settings& settings) {
  SetQualityLevel(int(settings.GetIntInRange("render.quality", 3, 0, kLevelCount - 1)));
  long long mb = settings.GetInt("render.graphics_memory_mb", kDefaultMemoryMB);
  setting_mb_ = mb > 0 ? int(mb) : kDefaultMemoryMB;
  // Negative values are refused (with a warning) where the host reads the same key.
  long long device_mb = settings.GetInt("host.graphics_memory_mb", 0);
  override_mb_ = device_mb > 0 ? int(std::min<long long>(device_mb, 1 << 20)) : 0;
}

void QualitySettings::SetDriverGraphicsMemory(int megabytes, bool softwareRenderer) {
  if (softwareRenderer) megabytes = megabytes > 0 ? std::min(megabytes, kSoftwareRendererMB) : kSoftwareRendererMB;
  driver_mb_ = megabytes;
}

bool QualitySettings::IsSoftwareRenderer(const std::string& rendererString) {
  for (const char* name : {"llvmpipe", "softpipe", "swrast"})
    if (rendererString.find(name) != std::string::npos) return true;
  return false;
}

void QualitySettings::SetQualityLevel(int level) { level_ = std::clamp(level, 0, kLevelCount - 1); }

const QualityLevelInfo& QualitySettings::Level(int level) {
  return kLevels[std::clamp(level, 0, kLevelCount - 1)];
}

}  // namespace kr
