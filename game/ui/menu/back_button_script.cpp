#include "game/ui/menu/back_button_script.h"

#include "engine/core/engine.h"
#include "engine/core/object.h"
#include "engine/core/registry.h"

namespace kickramp {

void BackButtonScript::OnCreate() {
  if (kept_ && kept_.Get() != this) {
    GetEngine().Destroy(&GetObject());
    return;
  }
  kept_ = this;
  GetObject().SetSurvivesSceneLoad(true);
}

void BackButtonScript::OnDestroy() {
  if (kept_ == this) kept_ = nullptr;
}

KR_REGISTER_COMPONENT(BackButtonScript) { t.Op("OnBackButton", &BackButtonScript::OnBackButton); }

}  // namespace kickramp
