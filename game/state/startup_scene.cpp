/*
 * Schedules the scene change once at start, taking `delay` as it stands then, and registers the
 * field and the operation by name.
 */
#include "game/state/startup_scene.h"

#include "engine/core/engine.h"
#include "engine/core/registry.h"

namespace kickramp {

namespace {
constexpr int kMenuSceneIndex = 1;
}

void StartupScene::OnStart() { Invoke(&StartupScene::OpenMenu, delay); }

void StartupScene::OpenMenu() { GetEngine().LoadScene(kMenuSceneIndex); }

KR_REGISTER_COMPONENT(StartupScene) {
  t.Field("delay", &StartupScene::delay);
  t.Op("OpenMenu", &StartupScene::OpenMenu);
}

}  // namespace kickramp
