// Touch: one finger on the screen as the game reads it during a frame. The mouse's primary button
// acts as one more finger, so touch-driven code also works on a desktop.
#pragma once

#include "engine/core/math.h"

namespace kr {

enum class TouchPhase {
  Began,       // the finger went down this frame
  Moved,       // it moved since the last frame
  Stationary,  // it is down and did not move
  Ended,       // it was lifted (reported for one frame, then the touch is gone)
  Canceled,    // the system took it away (reported for one frame)
};

struct Touch {
  int fingerId = 0;     // stable while the finger is down; the lowest id free when it went down
  Vec2 position;        // screen pixels, origin bottom left, y up
  Vec2 deltaPosition;   // movement since the last frame, pixels
  TouchPhase phase = TouchPhase::Began;
};

}  // namespace kr
