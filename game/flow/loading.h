// Loading: the loading page of path B, the level-session family. A caller sets Loading.LevelToLoad
// and loads the scene "Loading"; when this component starts it loads that scene in the background
// 0.1 s later and fills its bar with the load progress times 1.15 (full at 87 %), clamped to 0..1.
//
// LevelToLoad is read when the component starts, so a caller may set it in the same frame as it
// requests "Loading". It keeps its last value for the rest of the process: loading "Loading" again
// without setting it goes to the same scene. An empty name becomes "MenuPage". A name the scene list
// does not know is the engine's error, and the loading scene stays.
#pragma once

#include <string>

#include "engine/core/component.h"
#include "engine/core/ref.h"
#include "engine/core/scene.h"
#include "engine/script/script_statics.h"
#include "engine/ui/ui_fwd.h"

namespace kickramp {

class Loading : public kr::Component {
 public:
  KR_STATIC(Loading, std::string, LevelToLoad, "InGame");
  // The loading page of the loaded "Loading" scene, set when it starts.
  KR_INSTANCE_SLOT(Loading, instance, {.fill = kr::kAtStart});
  // `instance`, or when unset the first Loading of the loaded scenes, which is then kept.
  static Loading* Instance(kr::Engine& engine);
  // Goes to `scene` through the loading page: sets LevelToLoad and loads "Loading".
  static void Load(kr::Engine& engine, std::string scene);

  kr::Ref<kr::Image> fillBar;
  float progressScaleValue = 0;  // last value written to the bar
  kr::SceneLoadHandle AsyncOperationObj;

  void OnStart() override;
  void OnFrame() override;
  void NextScene();
};

}  // namespace kickramp
