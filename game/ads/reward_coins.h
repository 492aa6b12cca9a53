// Where reward coins go. The game keeps two coin balances that never exchange values: the
// page-state family's ("_TotalCoins", StaticVariables::iTotalCoins) and the level-session family's
// ("TotalMoney"). A reward announced by the coin-claim pop-up is paid into the balance of the
// family whose scene the player is in, so the coin label on that scene shows it; every scene that
// is not one of the page-state family's (the first scene included) counts as the level-session
// family's, whose menu is the one the game opens on.
#pragma once

#include <string_view>

namespace kr {
class Engine;
}

namespace kickramp {

enum class CoinBalance { PageState, LevelSession };

// The family of the scene named `sceneName`.
CoinBalance CoinBalanceOfScene(std::string_view sceneName);

// Adds `coins` (whole coins, above 0 to change anything) to the balance of the current scene's
// family; returns the new balance.
int PayRewardCoins(kr::Engine& engine, int coins);

}  // namespace kickramp
