// SceneLink: a menu button's way to another menu, through the loading page of the family the
// target belongs to: a page-state scene ("MenuScene", "F_Menu", "F_Upgrade", the garage) through
// "LoadingScene" with StaticVariables::str_SceneToLoad, a level-session scene ("MenuPage") through
// "Loading" with Loading::LevelToLoad. The two families never exchange progress; this only moves the
// player between their menus.
//
// A target that is not in the scene list is reported when the component starts and loads nothing.
#pragma once

#include <string>

#include "engine/core/component.h"

namespace kickramp {

class SceneLink : public kr::Component {
 public:
  std::string str_SceneToLoad;  // the scene to open
  bool mb_PageState = true;     // through "LoadingScene"; false: through "Loading"

  void OnStart() override;
  void OpenScene();

 private:
  bool Known() const;
};

}  // namespace kickramp
