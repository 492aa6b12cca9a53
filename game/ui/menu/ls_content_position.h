// LsContentPosition: sits on the content of the menu's level list and, when it starts, moves the
// content so that the player's progress is in view: local x = "UnlockedLevels" x -403 - 177 interface
// units (y and z kept). The list is laid out for it: level buttons 403 units apart, so each further
// unlocked level moves the content one button to the left. With one level unlocked x is -580.
#pragma once

#include "engine/core/component.h"

namespace kickramp {

class LsContentPosition : public kr::Component {
 public:
  // Interface units per level button, and the offset of the first.
  static constexpr int kButtonSpacing = 403;
  static constexpr int kOffset = 177;

  // The content's local x for `unlockedLevels`.
  static int ContentX(int unlockedLevels) { return unlockedLevels * -kButtonSpacing - kOffset; }

  void OnStart() override;
};

}  // namespace kickramp
