// RectMask: clips everything below its element to the element's rectangle (on the screen, as an
// upright box), for drawing and for the pointer alike. A scroll view's viewport carries one.
#pragma once

#include "engine/ui/ui_component.h"

namespace kr {

class RectMask : public UiComponent {
 public:
  Role UiRole() const override { return Role::Mask; }
};

}  // namespace kr
