/*
 * Turns each menu button into a named row of the PageSet on the same object, so the pages to show
 * and hide are data of that set. Only bikeselectplay also stores something, and moregames moves no
 * page.
 */
#include "game/ui/menu/menupage.h"

#include "engine/core/engine.h"
#include "engine/core/registry.h"
#include "engine/host/host.h"
#include "game/state/player_prefs.h"
#include "game/state/pref_keys.h"
#include "game/ui/pages/page_set.h"

namespace kickramp {

// The trace is logged before the set is looked up, so it appears even when no page moves. `op`
// must match a row name exactly.
void Menupage::Move(const char* op, const std::string& trace) {
  Log().Info("Menupage: " + trace);
  if (PageSet* set = GetObject().GetComponent<PageSet>()) set->Press(*this, op);
  else Log().Error("Menupage " + GetObject().Path() + ": no PageSet beside it; its pages do not move");
}

void Menupage::opensettings() { Move("opensettings", "settings"); }
void Menupage::settingsclose() { Move("settingsclose", "settings closed"); }
void Menupage::play() { Move("play", "vehicle selection"); }
void Menupage::backtomenu() { Move("backtomenu", "back to the menu"); }
void Menupage::backtobikeselection() { Move("backtobikeselection", "back to the vehicle selection"); }

void Menupage::bikeselectplay() {
  // Stored before the level page opens, and kept even if the set is missing.
  keys::SelectedCar.Set(PlayerPrefs(GetEngine()), CurIndex);
  Move("bikeselectplay", "vehicle " + std::to_string(CurIndex) + " chosen");
}

void Menupage::moregames() {
  Log().Info("Menupage: more games");
  if (kr::Host* host = GetEngine().GetService<kr::Host>()) host->OpenLink(kMoreGamesLink);
}

KR_REGISTER_COMPONENT(Menupage) {
  KR_FIELDS(menu, settings);
  KR_REQUIRED_FIELDS(ls, bikeselection, bikeset3d);
  KR_FIELDS(menuset, bgcanvas);
  KR_OPS(opensettings, settingsclose, play, bikeselectplay, backtomenu, backtobikeselection, moregames);
}

}  // namespace kickramp
