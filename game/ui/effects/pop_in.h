// The engagement pop-ups' entrances: a panel drops in from 1000 units above its place, a button
// grows in from nothing. Both are local-space tweens in game seconds; without a tween service the
// element is simply left at its final place and size.
#pragma once

#include "engine/core/engine_fwd.h"
#include "engine/core/ref.h"

namespace kickramp {

inline constexpr float kPopInFromY = 1000.0f;
inline constexpr double kPopInSeconds = 0.4;

// Stops the panel's tweens, puts it at local (0, 0, 0) and drops it in from local y = 1000.
void DropIn(kr::Engine& engine, const kr::Ref<kr::Object>& panel, double seconds = kPopInSeconds);
// Stops the button's tweens, sets its scale to one and grows it from (0, 0) in x and y after `delay`.
void GrowIn(kr::Engine& engine, const kr::Ref<kr::Object>& button, double seconds, double delay);

// The coin-claim and share pop-ups cannot be closed in their first 2.5 s: their close button grows
// in over 0.5 s after that, in game time.
inline constexpr double kLateCloseDelaySeconds = 2.5;
inline constexpr double kLateCloseGrowSeconds = 0.5;
inline void GrowInLateClose(kr::Engine& engine, const kr::Ref<kr::Object>& closeButton) {
  GrowIn(engine, closeButton, kLateCloseGrowSeconds, kLateCloseDelaySeconds);
}
// Stops the button's tweens and shrinks it to (0, 0) in x and y after `delay` (back ease-in).
void ShrinkOut(kr::Engine& engine, const kr::Ref<kr::Object>& button, double seconds, double delay);

}  // namespace kickramp
