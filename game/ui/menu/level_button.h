// LevelButton: a level button of a level list that leads to the vehicle page. The button takes its
// level number from its own object's name, "Level (n)" with n from 1 to 99 (two characters from index
// 7, a closing bracket dropped), shows it in LevelText, and hides its Lock when level n is unlocked. A
// tap on an unlocked button stores n under "SelectedLevel" and opens the menu's vehicle page; a tap on
// a locked one does nothing.
//
// A menu without MenuManager whose vehicle carousel comes before its level list (the garage: the
// vehicle is chosen first) has no vehicle page to open after the level; there the tap starts the
// level with the carousel's vehicle (CarSelection::GotoLevel).
//
// Progress is the count that level completion raises, "UnlockedLevels", so the list unlocks as the
// player completes levels. The lock is set once, when the button starts.
//
// A name that does not give a number leaves LevelNum as the scene set it (a warning says so); a level
// number below 1 is never unlocked.
#pragma once

#include <optional>
#include <string_view>

#include "engine/core/component.h"
#include "engine/core/ref.h"
#include "engine/ui/ui_fwd.h"

namespace kickramp {

class LevelButton : public kr::Component {
 public:
  int LevelNum = 0;
  kr::Ref<kr::Text> LevelText;
  kr::Ref<kr::Object> Lock;

  // The level number in an object name of the form "Level (n)"; none when it holds no number.
  static std::optional<int> LevelFromName(std::string_view name);

  void OnStart() override;
  void OnPointerClick(const kr::PointerEvent& e) override;
  // What a tap does; also the target for scripts and scene wiring.
  void OnTap();
  bool Unlocked() const;
};

}  // namespace kickramp
