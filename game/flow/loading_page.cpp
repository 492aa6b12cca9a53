#include "game/flow/loading_page.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "engine/audio/audio_service.h"
#include "engine/core/engine.h"
#include "engine/core/registry.h"
#include "engine/ui/image.h"
#include "engine/ui/text.h"
#include "game/state/static_variables.h"

namespace kickramp {

namespace {
constexpr double kWaitBeforeLoadSeconds = 2.0;
// The bar starts a tenth ahead of the load, so it moves as soon as loading begins.
constexpr float kProgressLead = 0.1f;
}  // namespace

std::string LoadingPage::PercentLabel(float fill) {
  // Truncated, with a hair of tolerance so that 0.57f (stored just below 0.57) still reads 57.
  return std::to_string(static_cast<int>(std::floor(static_cast<double>(fill) * 100.0 + 1e-4))) + " %";
}

void LoadingPage::OnCreate() {
  if (auto* audio = GetEngine().GetService<kr::AudioService>()) audio->SetMasterVolume(0);
}

void LoadingPage::OnStart() {
  Invoke(&LoadingPage::RequestToLoadNextScene, kWaitBeforeLoadSeconds);
  Show(0);
}

void LoadingPage::RequestToLoadNextScene() { StartRoutine(ieRequestToLoadNextScene()); }

kr::Routine LoadingPage::ieRequestToLoadNextScene() {
  if (StaticVariables::str_SceneToLoad.empty()) co_return;
  async = GetEngine().LoadSceneAsync(StaticVariables::str_SceneToLoad);
  co_await async;
}

void LoadingPage::OnFrame() {
  if (!async.Valid()) return;
  // Our loads report progress up to 1 (not 0.9), so the lead is capped: the label never passes 100 %.
  Show(std::min(async.Progress() + kProgressLead, 1.0f));
}

void LoadingPage::Show(float fill) {
  if (kr::Image* bar = ProgressBarSlider.Get()) bar->SetFillAmount(fill);
  if (kr::Text* label = txt_Loading1.Get()) label->SetText(PercentLabel(fill));
}

KR_REGISTER_COMPONENT(LoadingPage) {
  KR_REQUIRED_FIELDS(ProgressBarSlider, txt_Loading1);
  KR_FIELD(async);
  KR_OP(RequestToLoadNextScene);
}

}  // namespace kickramp
