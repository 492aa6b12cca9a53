// PointerAction: one pointer event of the current frame, in the order it happened. The interface
// layer turns these into presses, releases, clicks and drags on its elements. Mouse buttons and
// fingers both appear here; the mouse's stand-in touch does not, so nothing is pressed twice.
#pragma once

#include "engine/core/math.h"

namespace kr {

struct PointerAction {
  enum class Kind { Move, Down, Up, Cancel, Scroll };
  Kind kind = Kind::Move;
  // Mouse: -1 primary, -2 secondary, -3 middle (Move carries -1); fingers: their touch fingerId.
  int pointerId = -1;
  int button = 0;   // 0 primary, 1 secondary, 2 middle; fingers are 0
  Vec2 position;    // screen pixels, origin bottom left, y up
  Vec2 scroll;      // Scroll only: wheel steps, y positive away from the user
};

}  // namespace kr
