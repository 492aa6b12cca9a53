/*
 * Switches between the scene's pop-ups so that at most one from the list is left active, and leads
 * back to the menu through Loading.
 */
#include "game/engagement/daily_rewards.h"

#include "engine/script/script_statics.h"

#include "engine/core/engine.h"
#include "engine/core/object.h"
#include "engine/core/registry.h"
#include "game/flow/loading.h"

namespace kickramp {

KR_REGISTER_ENUM(dailyreward, {{"rewardpop1", 0}, {"rewardpop2", 1}, {"rewardpop3", 3}, {"rewardpop4", 4},
                              {"rewardpop5", 5}, {"rewardpop6", 6}, {"rewardpop7", 7}, {"dailybonus", 8}});

KR_REGISTER_COMPONENT(dailyrewards) {
  KR_FIELD(AllPopups);
  KR_OPS(ShowMenu, loadscene);
}

void dailyrewards::ShowMenu(int menu) {
  for (auto& p : AllPopups)
    if (p) p->SetActive(false);
  // An index outside the list or an empty slot leaves every pop-up hidden, so ShowMenu(-1) acts as
  // "hide all".
  if (menu >= 0 && menu < static_cast<int>(AllPopups.size()) && AllPopups[static_cast<std::size_t>(menu)])
    AllPopups[static_cast<std::size_t>(menu)]->SetActive(true);
}

void dailyrewards::loadscene() {
  Loading::Load(GetEngine(), "MenuPage");
}

}  // namespace kickramp
