/*
 * Copies the shared coin amount into the shop's label on each activation, skips an unset label,
 * and registers that label as required.
 */
#include "game/ui/menu/shop_handler.h"

#include <string>

#include "engine/core/registry.h"
#include "engine/ui/text.h"
#include "game/state/static_variables.h"

namespace kickramp {

void ShopHandler::OnActivate() {
  if (kr::Text* t = txt_CoinPack1_Coin.Get()) t->SetText(std::to_string(StaticVariables::_WatchVideoShop));
}

KR_REGISTER_COMPONENT(ShopHandler) { KR_FIELD(txt_CoinPack1_Coin).Required(); }

}  // namespace kickramp
