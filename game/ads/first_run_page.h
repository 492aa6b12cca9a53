// FirstRunPage: the page a first run shows before the menu opens. The welcome page of
// game/engagement implements it; the persistent ad object's AdManager names the one it opens in
// its `welcomePage` field, so the ad orchestration needs no header of the folder above.
#pragma once

#include "engine/core/component.h"

namespace kickramp {

class FirstRunPage : public kr::Component {
 public:
  // Shows the page; the page calls AdManager.LoadFirstScene again when it closes.
  virtual void Open() = 0;
  virtual bool IsShowing() const = 0;
};

}  // namespace kickramp
