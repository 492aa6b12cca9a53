/*
 * Shows and hides the level session's pages, HUD and bars, mostly through helpers of InGameUiRoot.
 * The two reward pages open on a call and close themselves through a delayed call, while the other
 * pages close through ClosePage.
 */
#include "game/level/plain_in_game_ui.h"

#include "engine/core/engine.h"
#include "engine/core/registry.h"
#include "engine/ui/image.h"
#include "game/state/player_prefs.h"
#include "game/state/pref_keys.h"
#include "game/state/static_variables.h"

namespace kickramp {

namespace {
constexpr double kBluePrintShownSeconds = 2.5;
constexpr double kCoinsShownSeconds = 2.0;
constexpr int kBluePrintsPerBox = 100;
}  // namespace

void PlainInGameUi::OnStart() {
  // Parking reads a visible bar as a hold under way, so the bar has to start hidden.
  if (kr::Object* bar = ParkingBarParent()) bar->SetActive(false);
}

kr::Object* PlainInGameUi::PageObject(int index) const { return PageIn(allPages, index); }
void PlainInGameUi::SetHealthFill(float fill) { SetBarFill(healthBar, fill); }
kr::Object* PlainInGameUi::ParkingBarParent() const { return BarParent(parkingBar); }
void PlainInGameUi::SetParkingFill(float fill) { SetBarFill(parkingBar, fill); }

void PlainInGameUi::ShowInGameAfterLevelsShown() {
  StaticVariables::mGameState = eGameState::GamePlay;
  ShowHud(true);
}

void PlainInGameUi::ShowBluePrint() {
  kr::Prefs& prefs = PlayerPrefs(GetEngine());
  // The reward is stored before the page opens, 300 becoming 400 for instance, so closing the page
  // early costs the player nothing.
  keys::BluePrintCount.Set(prefs, keys::BluePrintCount.Get(prefs) + kBluePrintsPerBox);
  ShowPage(kBluePrintPage, true);
  Invoke(&PlainInGameUi::HideBluePrint, kBluePrintShownSeconds);
}

// Only shows the page; SurpriseBox stores what a lucky box unlocks.
void PlainInGameUi::ShowCoins() {
  ShowPage(kLuckyCoinsPage, true);
  Invoke(&PlainInGameUi::HideCoins, kCoinsShownSeconds);
}

void PlainInGameUi::HideBluePrint() { ShowPage(kBluePrintPage, false); }
void PlainInGameUi::HideCoins() { ShowPage(kLuckyCoinsPage, false); }
void PlainInGameUi::ClosePage(int index) { ShowPage(index, false); }

KR_REGISTER_COMPONENT(PlainInGameUi) {
  t.Base<InGameUiRoot>();
  KR_FIELDS(Hud, allPages);
  KR_REQUIRED_FIELDS(healthBar, parkingBar);
  KR_OPS(HideBluePrint, HideCoins, ClosePage);
}

}  // namespace kickramp
