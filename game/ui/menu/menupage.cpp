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
  t.Field("menu", &Menupage::menu);
  t.Field("settings", &Menupage::settings);
  t.Field("ls", &Menupage::ls).Required();
  t.Field("bikeselection", &Menupage::bikeselection).Required();
  t.Field("bikeset3d", &Menupage::bikeset3d).Required();
  t.Field("menuset", &Menupage::menuset);
  t.Field("bgcanvas", &Menupage::bgcanvas);
  t.Op("opensettings", &Menupage::opensettings);
  t.Op("settingsclose", &Menupage::settingsclose);
  t.Op("play", &Menupage::play);
  t.Op("bikeselectplay", &Menupage::bikeselectplay);
  t.Op("backtomenu", &Menupage::backtomenu);
  t.Op("backtobikeselection", &Menupage::backtobikeselection);
  t.Op("moregames", &Menupage::moregames);
}

}  // namespace kickramp
