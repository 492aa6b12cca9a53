#include "game/ui/menu/menupage.h"

#include "engine/core/engine.h"
#include "engine/core/registry.h"
#include "engine/host/host.h"
#include "game/state/player_prefs.h"
#include "game/state/pref_keys.h"
#include "game/ui/effects/object_visibility.h"

namespace kickramp {

void Menupage::opensettings() {
  Log().Info("Menupage: settings");
  SetVisible(settings, true);
}

void Menupage::settingsclose() {
  Log().Info("Menupage: settings closed");
  SetVisible(menu, true);
  SetVisible(settings, false);
}

void Menupage::play() {
  Log().Info("Menupage: vehicle selection");
  SetVisible(bikeselection, true);
  SetVisible(bikeset3d, true);
  SetVisible(menu, false);
  SetVisible(menuset, false);
  SetVisible(bgcanvas, false);
}

void Menupage::bikeselectplay() {
  Log().Info("Menupage: vehicle " + std::to_string(CurIndex) + " chosen");
  keys::SelectedCar.Set(PlayerPrefs(GetEngine()), CurIndex);
  SetVisible(ls, true);
  SetVisible(bikeselection, false);
  SetVisible(bikeset3d, false);
}

void Menupage::backtomenu() {
  Log().Info("Menupage: back to the menu");
  SetVisible(bikeselection, false);
  SetVisible(bikeset3d, false);
  SetVisible(menu, true);
  SetVisible(bgcanvas, true);
  SetVisible(menuset, true);
}

void Menupage::backtobikeselection() {
  Log().Info("Menupage: back to the vehicle selection");
  SetVisible(ls, false);
  SetVisible(bikeselection, true);
  SetVisible(bikeset3d, true);
}

void Menupage::moregames() {
  Log().Info("Menupage: more games");
  if (kr::Host* host = GetEngine().GetService<kr::Host>()) host->OpenLink(kMoreGamesLink);
}

KR_REGISTER_COMPONENT(Menupage) {
  KR_FIELD(menu);
  KR_FIELD(settings);
  KR_FIELD(ls).Required();
  KR_FIELD(bikeselection).Required();
  KR_FIELD(bikeset3d).Required();
  KR_FIELD(menuset);
  KR_FIELD(bgcanvas);
  KR_OP(opensettings);
  KR_OP(settingsclose);
  KR_OP(play);
  KR_OP(bikeselectplay);
  KR_OP(backtomenu);
  KR_OP(backtobikeselection);
  KR_OP(moregames);
}

}  // namespace kickramp
