/*
 * Turns the graphics memory figure into a device class, and the class into a render quality level.
 * The class passes between the two steps through StaticVariables::mDeviceQuality, which
 * SetQualitySettings reads back.
 */
#include "game/level/scenery_quality_settings_in_game.h"

#include "engine/core/engine.h"
#include "engine/core/registry.h"
#include "engine/render/quality_settings.h"
#include "game/state/static_variables.h"

namespace kickramp {

KR_REGISTER_COMPONENT(QualitySettingsInGame) {
  KR_OP(SetQualitySettings);
}

eDEVICEQUALITY QualitySettingsInGame::DeviceQualityFor(int graphicsMemoryMB) {
  // A figure of 0 or less also lands here and gives the lowest level.
  if (graphicsMemoryMB <= 512) return eDEVICEQUALITY::Low;
  if (graphicsMemoryMB > 1024) return eDEVICEQUALITY::HighEnd;
  return eDEVICEQUALITY::Medium;
}

int QualitySettingsInGame::QualityLevelFor(eDEVICEQUALITY quality) {
  switch (quality) {
    case eDEVICEQUALITY::Low:
      return 0;
    case eDEVICEQUALITY::Medium:
      return 3;
    case eDEVICEQUALITY::HighEnd:
      return 5;
    case eDEVICEQUALITY::None:
      break;
  }
  return -1;
}

void QualitySettingsInGame::OnCreate() { ApplyDeviceClass(); }

void QualitySettingsInGame::OnStart() { ApplyDeviceClass(); }

void QualitySettingsInGame::ApplyDeviceClass() {
  const auto* quality = GetEngine().GetService<kr::QualitySettings>();
  // Without the service the stored class stays as it was.
  if (!quality) return;
  // Must be stored before the next call, which takes its class from here and not from an argument.
  StaticVariables::mDeviceQuality = DeviceQualityFor(quality->GraphicsMemoryMB());
  SetQualitySettings();
}

void QualitySettingsInGame::SetQualitySettings() {
  auto* quality = GetEngine().GetService<kr::QualitySettings>();
  const int level = QualityLevelFor(StaticVariables::mDeviceQuality);
  // The -1 of class None leaves the current level in place.
  if (quality && level >= 0) quality->SetQualityLevel(level);
}

}  // namespace kickramp
