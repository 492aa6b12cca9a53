// Button: a control that runs its click listeners when it is clicked (pressed and released over
// it without dragging away into a scroll). Scene files wire onClick to registered operations with
// an argument ({"target": "/Menu/Controller", "op": "OnButtonClick", "arg": "Play"}); code adds
// listeners with onClick.AddListener. A button that cannot be used ignores clicks.
#pragma once

#include "engine/core/event.h"
#include "engine/ui/selectable.h"

namespace kr {

class Button : public Selectable {
 public:
  EventList onClick;

  void OnPointerClick(const PointerEvent& e) override;
  // Runs the listeners as a click would, when the button can be used; false when it cannot.
  bool Press();
};

}  // namespace kr
