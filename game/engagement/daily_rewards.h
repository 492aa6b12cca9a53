// dailyrewards: the daily bonus scene's pop-ups and its way back to the menu.
#pragma once

#include <vector>

#include "engine/core/component.h"
#include "engine/core/ref.h"
#include "engine/script/script_statics.h"

namespace kr {
class Object;
}

namespace kickramp {

// Indices into AllPopups; there is no 2.
enum class dailyreward : int {
  rewardpop1 = 0, rewardpop2 = 1, rewardpop3 = 3, rewardpop4 = 4, rewardpop5 = 5,
  rewardpop6 = 6, rewardpop7 = 7, dailybonus = 8
};

class dailyrewards : public kr::Component {
 public:
  KR_INSTANCE_SLOT(dailyrewards, instance, {.fill = kr::kAtCreate});

  std::vector<kr::Ref<kr::Object>> AllPopups;

  // Hides every pop-up, shows pop-up `menu` when there is one at that index.
  void ShowMenu(int menu);
  // "Loading" with the target "MenuPage".
  void loadscene();
};

}  // namespace kickramp
