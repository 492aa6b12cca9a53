// SharePopHandler: the share prompt. Its close button grows in only after 2.5 s, so it cannot be
// pressed at first (it has no size). Sharing marks "IsFBShared", never reset.
#pragma once

#include "engine/core/component.h"
#include "engine/core/ref.h"
#include "engine/script/script_statics.h"
#include "engine/ui/ui_fwd.h"

namespace kickramp {

class SharePopHandler : public kr::Component {
 public:
  KR_INSTANCE_SLOT(SharePopHandler, instance, {.fill = kr::kAtCreate});
  static constexpr float kShareRewardDelaySeconds = 2;  // from the share to its coins, game time

  kr::Ref<kr::Object> PopUp, CloseBtn;
  kr::Ref<kr::Text> Desc;

  void OnCreate() override;
  void Open();
  void ShareClick();
  void Close();
};

}  // namespace kickramp
