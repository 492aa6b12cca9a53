// RatePopHandler: the rating prompt. The ad orchestration opens it at the configured levels; with
// the review switch on, it hands over to the store's review flow instead of showing the stars.
// Four or five stars offer the store page, fewer a thank-you; either answer marks the game rated
// ("IsRated"), which is never reset, so the prompt is answered once per installation.
#pragma once

#include <vector>

#include "engine/core/component.h"
#include "engine/core/ref.h"
#include "engine/script/script_statics.h"
#include "engine/ui/ui_fwd.h"
#include "game/engagement/rate_success_event.h"

namespace kickramp {

class RatePopHandler : public kr::Component {
 public:
  KR_INSTANCE_SLOT(RatePopHandler, instance, {.fill = kr::kAtCreate});
  KR_STATIC(RatePopHandler, RateSuccessCheck, RateSuccessCallBack, {});
  static constexpr const char* kStoreLinkPrefix = "market://details?id=";
  static constexpr double kRewardDelaySeconds = 2.0;

  kr::Ref<kr::Object> PopUp;
  std::vector<kr::Ref<kr::Object>> FillStars;  // index 0 = first star
  kr::Ref<kr::Object> RateBtn, ThankYouBtn;
  kr::Ref<kr::Text> Desc;

  void OnCreate() override;
  void Open();
  void StarClick(int StarCount);
  void RateClick();
  void ThankYouClick();
  void Close();
};

}  // namespace kickramp
