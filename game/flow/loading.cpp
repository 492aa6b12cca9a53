#include "game/flow/loading.h"

#include <algorithm>

#include "engine/core/engine.h"
#include "engine/core/registry.h"
#include "engine/script/script_statics.h"
#include "engine/ui/image.h"

namespace kickramp {

namespace {
constexpr double kStartDelaySeconds = 0.1;
// The bar runs ahead of the load so that it reads full before the switch.
constexpr float kProgressScale = 1.15f;
}  // namespace

Loading* Loading::Instance(kr::Engine& engine) {
  if (!instance) instance = engine.FindFirst<Loading>(true);
  return instance.Get();
}

void Loading::Load(kr::Engine& engine, std::string scene) {
  LevelToLoad = std::move(scene);
  engine.LoadScene("Loading");
}

void Loading::OnStart() {
  Invoke(&Loading::NextScene, kStartDelaySeconds);
  progressScaleValue = 0;
  if (LevelToLoad.empty()) LevelToLoad = "MenuPage";
  if (kr::Image* bar = fillBar.Get()) bar->SetFillAmount(0);
}

void Loading::NextScene() { AsyncOperationObj = GetEngine().LoadSceneAsync(LevelToLoad); }

void Loading::OnFrame() {
  if (!AsyncOperationObj.Valid()) return;
  progressScaleValue = std::clamp(AsyncOperationObj.Progress() * kProgressScale, 0.0f, 1.0f);
  if (kr::Image* bar = fillBar.Get()) bar->SetFillAmount(progressScaleValue);
}

KR_REGISTER_COMPONENT(Loading) {
  KR_FIELD(fillBar).Required();
  KR_FIELDS(progressScaleValue, AsyncOperationObj);
  KR_OP(NextScene);
}

// The look-up that keeps the first Loading component it finds, as Static.Loading.Instance.
KR_SCRIPT_STATIC_READ_ONLY("Loading.Instance", [](kr::Engine& e) { return kr::Ref<Loading>(Loading::Instance(e)); });

}  // namespace kickramp
