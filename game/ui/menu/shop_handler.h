// ShopHandler: the coin shop page of the page-state menu. Each time the page shows, its free
// rewarded-video offer shows the coins it pays (StaticVariables::_WatchVideoShop).
#pragma once

#include "engine/core/component.h"
#include "engine/core/ref.h"
#include "engine/ui/ui_fwd.h"

namespace kickramp {

class ShopHandler : public kr::Component {
 public:
  kr::Ref<kr::Text> txt_CoinPack1_Coin;  // may be unset

  void OnActivate() override;
};

}  // namespace kickramp
