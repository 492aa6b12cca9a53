// SocialBtnsController: the social panel, one network button at a time (0 Facebook, 1 YouTube,
// 2 Twitter, 3 Instagram). Each opening shows the next network not yet followed after the one
// shown last; the position is kept in "ScocialBtnType" (4 counts as 0). With every network
// followed the panel shows no button.
#pragma once

#include <array>
#include <optional>

#include "engine/core/component.h"
#include "engine/core/ref.h"
#include "engine/script/script_statics.h"
#include "engine/ui/ui_fwd.h"

namespace kickramp {

// The button to show from position `position` given which networks are followed, and the position
// to store; nothing (and the position unchanged) when all four are followed.
struct SocialChoice {
  std::optional<int> shown;
  int nextPosition = 0;
};
SocialChoice ChooseSocialButton(const std::array<bool, 4>& followed, int position);

class SocialBtnsController : public kr::Component {
 public:
  KR_INSTANCE_SLOT(SocialBtnsController, instance, {.fill = kr::kAtCreate});

  kr::Ref<kr::Object> FacebookBtn, YoutubeBtn, TwitterBtn, InstagramBtn;
  kr::Ref<kr::Text> FBCoinsTxt, YoutubeCoinsTxt, TwitterCoinsTxt, InstagramCoinsTxt;
  int FBRewardCoins = 0, YoutubeRewardCoins = 0, TwitterRewardCoins = 0, InstagramRewardCoins = 0;
  int BtnType = 0;
  bool IsFoundPossibility = false;

  void OnCreate() override;
  void OnActivate() override { Open(); }

  void Open();
  void Close();
  void FacebookBtnClick();
  void YoutubeBtnClick();
  void TwitterBtnClick();
  void InstagramBtnClick();

 private:
  void ChooseButton();
  void Follow(int network, int coins);
  std::array<kr::Ref<kr::Object>*, 4> Buttons() { return {&FacebookBtn, &YoutubeBtn, &TwitterBtn, &InstagramBtn}; }
  bool opening_ = false;  // Open shows the panel, which activates it again
};

}  // namespace kickramp
