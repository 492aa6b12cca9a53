// QualitySettingsInGame: picks the device class from the graphics memory when it starts and sets
// the render quality level that class stands for. The class is kept in
// StaticVariables::mDeviceQuality for the rest of the process.
//
// It does the same when it is created, inside the level's load: the renderer then bakes the
// level's pieces and makes its frame images and shaders at that level behind the loading page,
// rather than again on the level's first frames. At the start it is applied once more, for a
// graphics memory figure that changed in between; an unchanged level costs nothing.
//
//   graphics memory (MB)   class     quality level
//   <= 512                 Low       0
//   513 .. 1024            Medium    3
//   > 1024                 HighEnd   5
#pragma once

#include "engine/core/component.h"
#include "game/state/game_enums.h"

namespace kickramp {

class QualitySettingsInGame : public kr::Component {
 public:
  static eDEVICEQUALITY DeviceQualityFor(int graphicsMemoryMB);
  // Quality level of the engine's list (0 lowest to 5 highest); -1 for None (nothing to set).
  static int QualityLevelFor(eDEVICEQUALITY quality);

  // Applies the level of StaticVariables::mDeviceQuality.
  void SetQualitySettings();

  void OnCreate() override;
  void OnStart() override;

 private:
  void ApplyDeviceClass();
};

}  // namespace kickramp
