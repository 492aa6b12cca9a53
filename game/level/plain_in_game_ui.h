// PlainInGameUi: an in-game interface root whose pages are plain objects that show and hide. It
// serves the level session until the game scene's full interface root replaces it in the scenes.
//
// It keeps the contract of InGameUiRoot: play begins in game state GamePlay with the HUD shown;
// a blueprint box adds 100 under "bluePrintCount" and shows page 5 for 2.5 s; a lucky box shows
// page 7 for 2 s (game time, so both wait while the game is paused).
#pragma once

#include <vector>

#include "engine/core/ref.h"
#include "engine/ui/ui_fwd.h"
#include "game/level/in_game_ui_root.h"

namespace kickramp {

class PlainInGameUi : public InGameUiRoot {
 public:
  kr::Ref<kr::Object> Hud;
  std::vector<kr::Ref<kr::Object>> allPages;  // the eight pages by index
  kr::Ref<kr::Image> healthBar;
  kr::Ref<kr::Image> parkingBar;  // shown and hidden through its parent object

  void OnStart() override;

  kr::Object* HudObject() const override { return Hud.Get(); }
  kr::Object* PageObject(int index) const override;
  void SetHealthFill(float fill) override;
  kr::Object* ParkingBarParent() const override;
  void SetParkingFill(float fill) override;
  void ShowInGameAfterLevelsShown() override;
  void ShowBluePrint() override;
  void ShowCoins() override;

  void HideBluePrint();
  void HideCoins();
  // A page's own close button (the resume offer's way out hides it before the run fails).
  void ClosePage(int index);
};

}  // namespace kickramp
