// LoadCurrentLevel: a level button of the level-session menu. It shows its lock while the stored
// "UnlockedLevels" is below its level, and a press on an unlocked button stores the level under
// "SelectedLevel" and loads "InGame" followed by the level number through the scene "Loading".
// A press on a locked button loads nothing.
#pragma once

#include "engine/core/component.h"
#include "engine/core/ref.h"
#include "engine/ui/ui_fwd.h"

namespace kickramp {

class LoadCurrentLevel : public kr::Component {
 public:
  int levelNum = 1;
  kr::Ref<kr::Image> lockImg;

  void OnStart() override;
  void LoadLevel();

 private:
  bool Locked();
};

}  // namespace kickramp
