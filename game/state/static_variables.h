// StaticVariables: the process-wide game state of the page-state family, and typed views on its
// saved progress.
//
// The fields take their initial values when the process starts and are never reset by a scene load;
// they are lost when the process ends. The properties read and write the preference store on every
// call (nothing is cached), each with the fixed default of its key (game/state/pref_keys.h).
//
// The level-session family ("TotalMoney", "UnlockedLevels", "SelectedLevel", ...) keeps its progress
// under other keys and never reads or writes these; the two families stay apart.
#pragma once

#include <array>
#include <string>

#include "engine/script/script_statics.h"
#include "game/state/game_enums.h"

namespace kr {
class Prefs;
}

namespace kickramp {

class StaticVariables {
 public:
  StaticVariables() = delete;

  // One value per in-game vehicle, at index vehicle number - 1.
  using PerVehicle = std::array<int, 10>;

  // Written by the start of play, the page routines, the pop-up entry animation and the player
  // vehicle at the finish.
  KR_STATIC(StaticVariables, eGameState, mGameState, eGameState::None);
  // Written only by the on-screen control buttons.
  KR_STATIC(StaticVariables, eCONTROLS, mControlState, eCONTROLS::None);
  KR_STATIC(StaticVariables, eMODE, mMode, eMODE::Levels);
  // The intro camera move may play at the start of the next level.
  KR_STATIC(StaticVariables, bool, IsShowCameraInStart, true);
  // Target of the loading scene "LoadingScene".
  KR_STATIC(StaticVariables, std::string, str_SceneToLoad, "MenuScene");
  KR_STATIC(StaticVariables, std::string, str_TotalCoins, "_TotalCoins");
  KR_STATIC(StaticVariables, std::string, str_UnlockedLevels, "_UnlockedLevel");
  KR_STATIC(StaticVariables, std::string, str_SelectedLevel, "SC_CurrentSelectedLevel");
  // Levels of the page-state family.
  KR_STATIC(StaticVariables, int, iTotalLevels, 15);
  KR_STATIC(StaticVariables, eDEVICEQUALITY, mDeviceQuality, eDEVICEQUALITY::Low);
  // The menu scene opens on its level page instead of the main menu.
  KR_STATIC(StaticVariables, bool, isShowLevelsPage, false);
  // Coins shown for the free rewarded-video offer of the coin shop.
  KR_STATIC(StaticVariables, int, _WatchVideoShop, 1000);
  // Coin price of in-game vehicle n at index n - 1; vehicle 1 is owned from the start.
  KR_STATIC(StaticVariables, PerVehicle, _BuyCost, {0, 1000, 2500, 4500, 7500, 9500, 12500, 15500, 18500, 22500});
  // Rewarded videos needed to unlock in-game vehicle n, at index n - 1.
  KR_STATIC(StaticVariables, PerVehicle, _VideoCount, {0, 2, 2, 2, 2, 2, 2, 2, 2, 2});
  KR_STATIC(StaticVariables, std::string, sv_iprefControls, "sv_iprefControls");
  KR_STATIC(StaticVariables, std::string, str_SoundStatus, "SC_Sound");

  // --- properties on the preference store (get: stored value or default; set: stored at once) ---
  // Coin balance of the page-state family, key "_TotalCoins", default 0.
  static int iTotalCoins(const kr::Prefs& prefs);
  static void iTotalCoins(kr::Prefs& prefs, int value);
  // Highest unlocked level (one-based), key "_UnlockedLevel", default 1.
  static int iUnlockLevels(const kr::Prefs& prefs);
  static void iUnlockLevels(kr::Prefs& prefs, int value);
  // Showroom unlock flags, one character per vehicle ("1" unlocked), key "strUnlockedVehicles",
  // default "1" followed by 36 "0".
  static std::string strUnlockedVehicles(const kr::Prefs& prefs);
  static void strUnlockedVehicles(kr::Prefs& prefs, const std::string& value);
  // Selected level, key "SC_CurrentSelectedLevel", default 1.
  static int iCurrentLevel(const kr::Prefs& prefs);
  static void iCurrentLevel(kr::Prefs& prefs, int value);
  // Sound on (1) or off (0), key "SC_Sound", default 1.
  static int iSoundStatus(const kr::Prefs& prefs);
  static void iSoundStatus(kr::Prefs& prefs, int value);
};

}  // namespace kickramp
