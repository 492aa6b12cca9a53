// InGameUiRoot: what the level session asks of the game scene's interface root: the HUD, the eight
// in-game pages by index, the health and parking bars, and the pop-ups of collected boxes.
//
// The interface root of the game scene implements it; PlainInGameUi (game/level/plain_in_game_ui.h)
// is the plain one whose pages only show and hide. The level's components find the scene's root
// when they start (FindIn) and keep a Ref, so nothing here outlives its scene.
#pragma once

#include <vector>

#include "engine/core/component.h"
#include "engine/core/ref.h"
#include "engine/ui/ui_fwd.h"

namespace kickramp {

class InGameUiRoot : public kr::Component {
 public:
  // Indices into the page list.
  enum PageIndex : int {
    kLevelCompletePage = 0,
    kLevelFailedPage = 1,
    kResumeOfferPage = 2,
    kPausePage = 3,
    kHelpPage = 4,
    kBluePrintPage = 5,
    kBluePrintHelpPage = 6,
    kLuckyCoinsPage = 7,
    kPageCount = 8,
  };

  // The HUD panel and page `index`; null when unset or out of range.
  virtual kr::Object* HudObject() const = 0;
  virtual kr::Object* PageObject(int index) const = 0;
  // Health bar fill, 0..1 (remaining health / 3).
  virtual void SetHealthFill(float fill) = 0;
  // The parking bar is shown and hidden through its parent object.
  virtual kr::Object* ParkingBarParent() const = 0;
  virtual void SetParkingFill(float fill) = 0;
  // Play begins: game state GamePlay, the HUD (or the help page on level 1), the camera on the vehicle.
  virtual void ShowInGameAfterLevelsShown() = 0;
  // A blueprint box: 100 more under "bluePrintCount" and the blueprint pop-up.
  virtual void ShowBluePrint() = 0;
  // A lucky box: the coins pop-up.
  virtual void ShowCoins() = 0;

  // Shows or hides a page or the HUD; missing ones are skipped.
  void ShowPage(int index, bool show) const;
  bool PageVisible(int index) const;
  // The same for the registry, which takes operations with an argument on non-const members only.
  bool PageVisible(int index) { return static_cast<const InGameUiRoot&>(*this).PageVisible(index); }
  void ShowHud(bool show) const;

  bool HudVisible() const;

  // The interface root of the loaded scenes: the first active one, else the first inactive one;
  // null when the scene has none.
  static InGameUiRoot* FindIn(kr::Engine& engine);

 protected:
  // For roots that keep their pages in a list and their bars as images: page `index` of `pages`
  // (null when unset or out of range), a bar's fill, a bar's parent (null when the bar is unset).
  static kr::Object* PageIn(const std::vector<kr::Ref<kr::Object>>& pages, int index);
  static void SetBarFill(const kr::Ref<kr::Image>& bar, float fill);
  static kr::Object* BarParent(const kr::Ref<kr::Image>& bar);
};

}  // namespace kickramp
