/*
 * Sends the player to another scene through one of two loading pages; OnStart only reports a bad
 * target, and OpenScene checks it again before acting.
 */
#include "game/ui/menu/scene_link.h"

#include "engine/core/engine.h"
#include "engine/core/object.h"
#include "engine/core/registry.h"
#include "engine/core/scene.h"
#include "game/audio/sounds_handler.h"
#include "game/flow/loading.h"
#include "game/state/static_variables.h"

namespace kickramp {

bool SceneLink::Known() const { return GetEngine().Scenes().IndexOf(str_SceneToLoad) >= 0; }

void SceneLink::OnStart() {
  if (!Known())
    Log().Error("SceneLink on " + GetObject().Path() + ": str_SceneToLoad \"" + str_SceneToLoad +
                "\" is not in the scene list");
}

void SceneLink::OpenScene() {
  // Comes before the sound, so a button with an unknown target stays silent.
  if (!Known()) return;
  if (SoundsHandler* s = SoundsHandler::Instance.Get()) s->OnPlayEffect(eEffectSoundSource::Button);
  if (mb_PageState) {
    // This family's loading page reads its target from here, so it is set before the load.
    StaticVariables::str_SceneToLoad = str_SceneToLoad;
    GetEngine().LoadScene("LoadingScene");
  } else {
    Loading::Load(GetEngine(), str_SceneToLoad);
  }
}

KR_REGISTER_COMPONENT(SceneLink) {
  KR_FIELDS(str_SceneToLoad, mb_PageState);
  KR_OP(OpenScene);
}

}  // namespace kickramp
