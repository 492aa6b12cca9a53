/*
 * Pays reward coins into one of two stored balances, chosen by the name of the current scene. The
 * scene is looked up in a fixed table of names, and what is not in the table falls to the
 * level-session balance. Nothing is cached: each payment reads the stored balance, adds to it and
 * writes it back.
 */
#include "game/ads/reward_coins.h"

#include <array>
#include <string>

#include "engine/core/engine.h"
#include "game/state/player_prefs.h"
#include "game/state/pref_keys.h"
#include "game/state/static_variables.h"

namespace kickramp {

namespace {

// The scenes of path A: its loading scene, its menus (the garage among them), its showroom and its
// game scenes.
constexpr std::array<std::string_view, 8> kPageStateScenes{"LoadingScene", "MenuScene", "F_Menu", "Garage",
                                                            "F_Upgrade",    "F_Game_New", "Levels", "Game"};

}  // namespace

CoinBalance CoinBalanceOfScene(std::string_view sceneName) {
  for (std::string_view s : kPageStateScenes)
    if (s == sceneName) return CoinBalance::PageState;
  return CoinBalance::LevelSession;
}

// With 120 stored, paying 50 stores and returns 170. A zero or negative amount returns the 120
// unchanged, with no write and no log line.
int PayRewardCoins(kr::Engine& engine, int coins) {
  kr::Prefs& prefs = PlayerPrefs(engine);
  const bool pageState = CoinBalanceOfScene(engine.CurrentSceneName()) == CoinBalance::PageState;
  const int before = pageState ? StaticVariables::iTotalCoins(prefs) : keys::TotalMoney.Get(prefs);
  if (coins <= 0) return before;
  const int after = before + coins;
  if (pageState)
    StaticVariables::iTotalCoins(prefs, after);
  else
    keys::TotalMoney.Set(prefs, after);
  engine.Log().Info("rewards: " + std::to_string(coins) + " coins paid into " +
                    (pageState ? "_TotalCoins" : std::string(keys::TotalMoney.name)) + ", now " +
                    std::to_string(after));
  return after;
}

}  // namespace kickramp
