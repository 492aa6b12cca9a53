// LoadingPage: the loading page of path A, the page-state family. A caller sets
// StaticVariables.str_SceneToLoad and loads the scene "LoadingScene".
//
// The whole game is silent from the moment this page is created (listener volume 0) until the
// target scene's page controller restores the volume from the stored sound switch. The page shows
// "0 %" for 2 s, then loads the target in the background; each frame the bar shows the load progress
// plus 0.1 (so at least 10 %), at most full, and the label the bar's percentage truncated to a whole
// number followed by " %". With an empty target nothing is loaded and the page stays.
#pragma once

#include "engine/core/component.h"
#include "engine/core/ref.h"
#include "engine/core/routine.h"
#include "engine/core/scene.h"
#include "engine/ui/ui_fwd.h"

namespace kickramp {

class LoadingPage : public kr::Component {
 public:
  kr::Ref<kr::Image> ProgressBarSlider;
  kr::Ref<kr::Text> txt_Loading1;
  kr::SceneLoadHandle async;

  void OnCreate() override;
  void OnStart() override;
  void OnFrame() override;
  void RequestToLoadNextScene();

  // The label for a bar fill of `fill` (0..1): "57 %".
  static std::string PercentLabel(float fill);

 private:
  kr::Routine ieRequestToLoadNextScene();
  void Show(float fill);
};

}  // namespace kickramp
