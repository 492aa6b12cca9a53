/*
 * Compares itself with kept_, which is filled only while empty: the first copy finds itself there
 * and survives, a later one destroys its object.
 */
#include "game/ui/menu/back_button_script.h"

#include "engine/core/engine.h"
#include "engine/core/object.h"
#include "engine/core/registry.h"

namespace kickramp {

void BackButtonScript::OnCreate() {
  if (kept_.Get() != this) {
    GetEngine().Destroy(&GetObject());
    return;
  }
  GetObject().SetSurvivesSceneLoad(true);
}

KR_REGISTER_COMPONENT(BackButtonScript) { KR_OP(OnBackButton); }

}  // namespace kickramp
