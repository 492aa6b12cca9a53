/*
 * Compares the balance last written with the stored one on each frame and rewrites the label only
 * when they differ.
 */
#include "game/engagement/update_coin_count.h"

#include <string>

#include "engine/core/engine.h"
#include "engine/core/registry.h"
#include "engine/ui/text.h"
#include "game/state/player_prefs.h"
#include "game/state/static_variables.h"

namespace kickramp {

KR_REGISTER_COMPONENT(UpdateCoinCount) {
  KR_FIELDS(_CoinText, currentCoinVal);
  KR_OP(OnAwake);
}

void UpdateCoinCount::OnFrame() {
  if (currentCoinVal != StaticVariables::iTotalCoins(PlayerPrefs(GetEngine()))) OnAwake();
}

void UpdateCoinCount::OnAwake() {
  // Updated even when no text is assigned; otherwise OnFrame would see a difference on each frame.
  currentCoinVal = StaticVariables::iTotalCoins(PlayerPrefs(GetEngine()));
  if (_CoinText) _CoinText->SetText(std::to_string(currentCoinVal));
}

}  // namespace kickramp
