// Engine time. Game time runs at the global time scale, real time does not.
// All values are seconds. Physics runs in fixed steps of `fixedDeltaTime` game seconds.
#pragma once

namespace kr {

struct Time {
  double time = 0;               // game seconds since the engine started (scaled)
  double deltaTime = 0;          // game seconds of this frame; the fixed step inside OnPhysicsStep
  double unscaledTime = 0;       // real seconds since the engine started
  double unscaledDeltaTime = 0;  // real seconds of this frame
  double timeScale = 1;          // global time scale, >= 0
  double fixedDeltaTime = 0.02;  // physics step in game seconds
  double maxDeltaTime = 0.1;     // real frame time is clamped to this (a stalled window does not explode physics)
  double fixedTime = 0;          // game time of the last physics step
  long long frameCount = 0;      // frames completed
  bool inPhysicsStep = false;
};

}  // namespace kr
