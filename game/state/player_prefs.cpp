#include "game/state/player_prefs.h"

#include <memory>

#include "engine/core/engine.h"
#include "engine/prefs/prefs.h"

namespace kickramp {

kr::Prefs& PlayerPrefs(kr::Engine& engine) {
  if (kr::Prefs* p = engine.GetService<kr::Prefs>()) return *p;
  engine.Log().Error("prefs: no preference store is installed; saved progress lasts this run only");
  // SQLite's in-memory database: the same store, never written to disk.
  return *engine.AddService(std::make_unique<kr::Prefs>(":memory:", engine.Log()));
}

}  // namespace kickramp
