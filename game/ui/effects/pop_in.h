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
// Stops the button's tweens and shrinks it to (0, 0) in x and y after `delay` (back ease-in).
void ShrinkOut(kr::Engine& engine, const kr::Ref<kr::Object>& button, double seconds, double delay);

}  // namespace kickramp
