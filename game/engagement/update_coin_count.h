// UpdateCoinCount: a label that always shows the page-state coin balance
// (StaticVariables::iTotalCoins), rewritten on the first frame after any change, whoever made it.
#pragma once

#include "engine/core/component.h"
#include "engine/core/ref.h"
#include "engine/ui/ui_fwd.h"

namespace kickramp {

class UpdateCoinCount : public kr::Component {
  KR_REGISTRY_ACCESS;

 public:
  kr::Ref<kr::Text> _CoinText;

  void OnFrame() override;
  // The same refresh, unconditionally.
  void OnAwake();

 private:
  int currentCoinVal = -1;  // the value last written; -1 so the first frame always writes
};

}  // namespace kickramp
