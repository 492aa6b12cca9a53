/*
 * Gives the page-state progress typed getters and setters over the preference store, then
 * publishes the same pairs to scripts. The integer properties take their key name from a static
 * string and their default from the key table; the vehicle flags take both from the table. The
 * script lambdas find the store through PlayerPrefs and call the same methods, so scripts and C++
 * code working on that store see the same values.
 */
#include "game/state/static_variables.h"

#include "engine/prefs/prefs.h"
#include "engine/script/script_statics.h"
#include "game/state/player_prefs.h"
#include "game/state/pref_keys.h"

namespace kickramp {

// The name and the default come from different places: they describe the same entry only while
// str_TotalCoins matches the name in keys::TotalCoins. The other integer properties pair up the
// same way.
int StaticVariables::iTotalCoins(const kr::Prefs& prefs) {
  return prefs.GetInt(str_TotalCoins, keys::TotalCoins.fallback);
}
void StaticVariables::iTotalCoins(kr::Prefs& prefs, int value) { prefs.SetInt(str_TotalCoins, value); }

int StaticVariables::iUnlockLevels(const kr::Prefs& prefs) {
  return prefs.GetInt(str_UnlockedLevels, keys::UnlockedLevel.fallback);
}
// Stores the value as given, with no clamp to iTotalLevels and no check against the old one:
// setting 3 after 5 leaves 3, so callers keep the range and the order.
void StaticVariables::iUnlockLevels(kr::Prefs& prefs, int value) { prefs.SetInt(str_UnlockedLevels, value); }

// Returns the text as stored. Only an absent key yields the 37-character default, so check the
// length before indexing by vehicle.
std::string StaticVariables::strUnlockedVehicles(const kr::Prefs& prefs) { return keys::UnlockedVehicles.Get(prefs); }
void StaticVariables::strUnlockedVehicles(kr::Prefs& prefs, const std::string& value) {
  keys::UnlockedVehicles.Set(prefs, value);
}

int StaticVariables::iCurrentLevel(const kr::Prefs& prefs) {
  return prefs.GetInt(str_SelectedLevel, keys::CurrentSelectedLevel.fallback);
}
void StaticVariables::iCurrentLevel(kr::Prefs& prefs, int value) { prefs.SetInt(str_SelectedLevel, value); }

int StaticVariables::iSoundStatus(const kr::Prefs& prefs) {
  return prefs.GetInt(str_SoundStatus, keys::Sound.fallback);
}
void StaticVariables::iSoundStatus(kr::Prefs& prefs, int value) { prefs.SetInt(str_SoundStatus, value); }

// Scripts read and set the properties on the preference store by these names, as the game does.
KR_SCRIPT_STATIC_PROPERTY("StaticVariables.iTotalCoins", [](kr::Engine& e) { return StaticVariables::iTotalCoins(PlayerPrefs(e)); },
                          [](kr::Engine& e, int v) { StaticVariables::iTotalCoins(PlayerPrefs(e), v); });
// PlayerPrefs runs on each access, so in a run without an installed store even a script's first
// read creates the in-memory one.
KR_SCRIPT_STATIC_PROPERTY("StaticVariables.iUnlockLevels", [](kr::Engine& e) { return StaticVariables::iUnlockLevels(PlayerPrefs(e)); },
                          [](kr::Engine& e, int v) { StaticVariables::iUnlockLevels(PlayerPrefs(e), v); });
KR_SCRIPT_STATIC_PROPERTY("StaticVariables.iCurrentLevel", [](kr::Engine& e) { return StaticVariables::iCurrentLevel(PlayerPrefs(e)); },
                          [](kr::Engine& e, int v) { StaticVariables::iCurrentLevel(PlayerPrefs(e), v); });
KR_SCRIPT_STATIC_PROPERTY("StaticVariables.iSoundStatus", [](kr::Engine& e) { return StaticVariables::iSoundStatus(PlayerPrefs(e)); },
                          [](kr::Engine& e, int v) { StaticVariables::iSoundStatus(PlayerPrefs(e), v); });
KR_SCRIPT_STATIC_PROPERTY("StaticVariables.strUnlockedVehicles",
                          [](kr::Engine& e) { return StaticVariables::strUnlockedVehicles(PlayerPrefs(e)); },
                          [](kr::Engine& e, const std::string& v) { StaticVariables::strUnlockedVehicles(PlayerPrefs(e), v); });

}  // namespace kickramp
