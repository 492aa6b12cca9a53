// LevelSelectionHandler: the level page of the page-state showroom ("F_Upgrade"). Its progress is
// StaticVariables::iUnlockLevels and its selection StaticVariables::iCurrentLevel; a chosen level is
// played in "F_Game_New", reached through the loading scene "LoadingScene".
//
// When it starts it hides the lock of every unlocked level (a button's lock is its third child) and,
// with three or more levels unlocked, scrolls the list so that the button of level iUnlockLevels - 2
// sits at the start of the viewport, offset by half a button width and half the content height. A
// level unlocked while the page is up shows only when the page starts again.
//
// More unlocked levels than buttons scroll to the last button; a button without a third child has no
// lock to hide.
#pragma once

#include <vector>

#include "engine/core/component.h"
#include "engine/core/ref.h"
#include "engine/script/script_statics.h"
#include "engine/ui/ui_fwd.h"

namespace kickramp {

class LevelSelectionHandler : public kr::Component {
 public:
  // The child index of a level button's lock.
  static constexpr int kLockChild = 2;

  KR_INSTANCE_SLOT(LevelSelectionHandler, _instance, {.fill = kr::kAtCreate});

  std::vector<kr::Ref<kr::Object>> mg_Levels;     // level buttons, index 0 is level 1
  std::vector<kr::Ref<kr::Object>> mg_LevelLock;  // filled at start, one entry per button
  kr::Ref<kr::ScrollRect> _scrRect;
  kr::Ref<kr::RectTransform> _contentRect;
  int unlockedLvls = 0;

  void OnStart() override;

  void Check_LevelLock();
  void Set_ScrollOnPosition();
  // A level button's press: plays level `_val` when it is unlocked.
  void SelectLevel(int _val);
};

}  // namespace kickramp
