// CoinsClaimPopHandler: the coin-claim pop-up that announces a reward: the reason ("Thank you for
// Watching!" and the like) and the amount ("Your reward 200 Coins"). One instance (`instance`),
// on the persistent ad object; it hides itself when created and stays open until Close.
//
// Open drops the panel in from 1000 units above its place (0.4 s, springy) and grows the close
// button in from nothing over 0.5 s after 2.5 s of game time, so the pop-up cannot be closed in its
// first 2.5 s. The second-video button asks for another rewarded video; when it pays, the pop-up
// closes and RewardToWatchAnotherVideo coins are paid (reward_coins.h).
#pragma once

#include "engine/core/component.h"
#include "engine/core/ref.h"
#include "engine/script/script_statics.h"
#include "engine/ui/ui_fwd.h"
#include "game/ads/reward_types.h"

namespace kickramp {

class CoinsClaimPopHandler : public kr::Component {
 public:
  KR_INSTANCE_SLOT(CoinsClaimPopHandler, instance, {.fill = kr::kAtCreate});

  // --- set in the scene ---
  kr::Ref<kr::Object> PopUp;     // the panel
  kr::Ref<kr::Object> CloseBtn;  // its close button
  kr::Ref<kr::Text> Desc;        // the reason
  kr::Ref<kr::Text> RewardDesc;  // the amount

  void OnCreate() override;

  void Open(int Coins, RewardDescType rewardType);
  void Close();
  void WatchVideoClick();
  bool IsOpen() const;

  // The reason line of `type`; null for WelcomeGift, which leaves the line as it is.
  static const char* DescriptionOf(RewardDescType type);
};

}  // namespace kickramp
