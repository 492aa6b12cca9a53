// LevelSelection: the scroll view of a level list. When it is created it scrolls the list so that the
// player's progress is in view: with more than one level unlocked, the horizontal normalised position
// becomes "UnlockedLevels" / 25 (25 levels span the whole range; more than 25 is the right end). On a
// first run "UnlockedLevels" is stored as 1.
#pragma once

#include <vector>

#include "engine/core/component.h"
#include "engine/core/ref.h"
#include "engine/core/value.h"
#include "engine/ui/ui_fwd.h"

namespace kickramp {

class LevelSelection : public kr::Component {
 public:
  // Levels that span the scroll range.
  static constexpr float kLevelsPerRange = 25.0f;

  kr::Ref<kr::ScrollRect> scrollRect;
  std::vector<kr::Ref<kr::Object>> Levels;  // kept for the scenes; the buttons lock themselves
  kr::AssetRef Lock;                        // lock sprite, kept for the scenes

  void OnCreate() override;
};

}  // namespace kickramp
