// ExitPopHandler: the exit prompt on the device's back key. The back key toggles it: a press opens
// it, the next press closes it. While the device is online and the configuration names an exit
// link, the back key is left to the web-view layer's exit page instead (this desktop has no
// web-view layer, so its "page shown" and "exit page shown" flags are always false).
#pragma once

#include "engine/core/component.h"
#include "engine/core/ref.h"
#include "engine/script/script_statics.h"

namespace kr {
class Object;
}

namespace kickramp {

class ExitPopHandler : public kr::Component {
  KR_REGISTRY_ACCESS;

 public:
  KR_INSTANCE_SLOT(ExitPopHandler, instance, {.fill = kr::kAtCreate});

  kr::Ref<kr::Object> ExitInNoNet, PopUp, YesBtn, NoBtn;

  void OnCreate() override;
  void OnFrame() override;
  void YesClick();
  void NoClick();
  bool IsOpen() const { return isNativeExtiOpened; }

 private:
  void OpenPopUp();
  bool isNativeExtiOpened = false;
};

}  // namespace kickramp
