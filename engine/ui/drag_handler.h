// DragHandler: components that follow a pressed pointer once it moves past the drag threshold
// (scroll views, swipe selectors). The nearest one above the pressed element gets the drag, and
// the press then no longer counts as a click.
#pragma once

#include "engine/core/math.h"
#include "engine/ui/pointer_event.h"

namespace kr {

class DragHandler {
 public:
  virtual ~DragHandler() = default;
  virtual void OnBeginDrag(const PointerEvent& e) = 0;
  virtual void OnDrag(const PointerEvent& e) = 0;
  virtual void OnEndDrag(const PointerEvent& e) = 0;
  // Mouse wheel over the element: `steps` notches, y positive away from the user.
  virtual void OnScroll(const PointerEvent& e, Vec2 steps) {}
};

}  // namespace kr
