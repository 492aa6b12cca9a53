// UiComponent: base of the interface's own components. The layout walk tells them apart with one
// cast and a role per component, instead of a cast per kind.
#pragma once

#include "engine/core/component.h"

namespace kr {

class UiComponent : public Component {
 public:
  enum class Role { Transform, Graphic, Group, Mask, Selectable, Canvas, Other };
  virtual Role UiRole() const = 0;
};

}  // namespace kr
