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
  if (kr::Object* bar = ParkingBarParent()) bar->SetActive(false);
}

kr::Object* PlainInGameUi::PageObject(int index) const {
  if (index < 0 || index >= static_cast<int>(allPages.size())) return nullptr;
  return allPages[static_cast<std::size_t>(index)].Get();
}

void PlainInGameUi::SetHealthFill(float fill) {
  if (kr::Image* bar = healthBar.Get()) bar->SetFillAmount(fill);
}

kr::Object* PlainInGameUi::ParkingBarParent() const {
  kr::Image* bar = parkingBar.Get();
  return bar ? bar->GetObject().Parent() : nullptr;
}

void PlainInGameUi::SetParkingFill(float fill) {
  if (kr::Image* bar = parkingBar.Get()) bar->SetFillAmount(fill);
}

void PlainInGameUi::ShowInGameAfterLevelsShown() {
  StaticVariables::mGameState = eGameState::GamePlay;
  ShowHud(true);
}

void PlainInGameUi::ShowBluePrint() {
  kr::Prefs& prefs = PlayerPrefs(GetEngine());
  keys::BluePrintCount.Set(prefs, keys::BluePrintCount.Get(prefs) + kBluePrintsPerBox);
  ShowPage(kBluePrintPage, true);
  Invoke(&PlainInGameUi::HideBluePrint, kBluePrintShownSeconds);
}

void PlainInGameUi::ShowCoins() {
  ShowPage(kLuckyCoinsPage, true);
  Invoke(&PlainInGameUi::HideCoins, kCoinsShownSeconds);
}

void PlainInGameUi::HideBluePrint() { ShowPage(kBluePrintPage, false); }
void PlainInGameUi::HideCoins() { ShowPage(kLuckyCoinsPage, false); }
void PlainInGameUi::ClosePage(int index) { ShowPage(index, false); }

KR_REGISTER_COMPONENT(PlainInGameUi) {
  t.Base<InGameUiRoot>();
  KR_FIELD(Hud);
  KR_FIELD(allPages);
  KR_FIELD(healthBar).Required();
  KR_FIELD(parkingBar).Required();
  KR_OP(HideBluePrint);
  KR_OP(HideCoins);
  KR_OP(ClosePage);
}

}  // namespace kickramp
