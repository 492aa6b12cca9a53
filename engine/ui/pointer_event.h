// PointerEvent: what an element is told when the pointer presses, releases or clicks it
// (Component::OnPointerDown/Up/Click) and what drag handlers receive.
#pragma once

#include "engine/core/math.h"

namespace kr {

class Object;

enum class PointerButton { Primary = 0, Secondary = 1, Middle = 2 };

struct PointerEvent {
  Vec2 position;       // screen pixels, origin bottom left, y up
  Vec2 delta;          // movement since this pointer's last event
  Vec2 pressPosition;  // where the press began
  PointerButton button = PointerButton::Primary;
  int pointerId = -1;  // mouse: -1 primary, -2 secondary, -3 middle; fingers: their id
  // Valid during the call only.
  Object* target = nullptr;  // the element the event is for (the pressed control)
  Object* hit = nullptr;     // the topmost raycast target under the pointer (may be a child of target)
};

}  // namespace kr
