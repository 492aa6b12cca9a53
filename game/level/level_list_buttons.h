// LevelListButtons: the level-session menu's row of level buttons, one per level of the level list
// (content/levels/levels.json), made when the component is created. It sits on the row's scrolled
// content; each button is an instance of `buttonTemplate` named "Level (n)" with its caption, its
// LoadCurrentLevel numbered n, anchored at the content's left edge `firstX` units in and `spacing`
// units after the one before (the step the row's LsContentPosition scrolls by). The content grows
// to hold the row.
#pragma once

#include "engine/core/component.h"
#include "engine/core/value.h"

namespace kickramp {

class LevelListButtons : public kr::Component {
 public:
  kr::AssetRef buttonTemplate;
  float firstX = 580;
  float spacing = 403;

  void OnCreate() override;
};

}  // namespace kickramp
