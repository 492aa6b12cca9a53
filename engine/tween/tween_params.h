// TweenParams: how one tween runs. Game code fills only what it needs:
//
//   tw.ScaleTo(button, {1, 1, 1}, {.time = 0.5, .ease = Ease::EaseOutQuint, .space = TweenSpace::Local,
//                                  .axes = Axes::X});
//   tw.MoveFrom(popUp, {0, 1000, 0}, {.time = 0.4, .ease = Ease::Spring, .space = TweenSpace::Local,
//                                     .axes = Axes::Y});
#pragma once

#include <cstdint>
#include <functional>

#include "engine/tween/ease.h"

namespace kr {

// None: play once, then complete. Loop: restart from the start values at the end of every cycle.
// PingPong: run to the end, then back to the start, and so on; each leg takes the full duration.
// Looping tweens run until they are stopped or their object dies.
enum class LoopMode { None, Loop, PingPong };

// Which position or rotation a move, rotate or punch tween reads and writes: the object's own
// (relative to its parent) or the world one. Scale tweens always act on the local scale.
enum class TweenSpace { World, Local };

// The components of a vector tween that are driven. A move or scale tween leaves the others to
// whoever else sets them; a rotation is written whole, so its other angles hold the values they had
// when the tween started. For rotations the components are the Euler angles about x, y and z.
enum class Axes : std::uint8_t { X = 1, Y = 2, Z = 4, XY = 3, XZ = 5, YZ = 6, All = 7 };
constexpr bool HasAxis(Axes set, Axes axis) {
  return (static_cast<std::uint8_t>(set) & static_cast<std::uint8_t>(axis)) != 0;
}

// What a tween drives; Stop(object, kind) and the queries select by it.
enum class TweenKind { Value, Move, Scale, Rotate, PunchPosition, PunchScale, PunchRotation };

struct TweenParams {
  double time = 1.0;         // duration of one cycle, seconds; <= 0 jumps to the end at the next update
  Ease ease = kDefaultEase;  // not used by punch tweens, which follow the punch curve (ease.h)
  double delay = 0.0;        // seconds before the tween starts and takes its start values
  LoopMode loop = LoopMode::None;
  TweenSpace space = TweenSpace::World;
  bool realTime = false;     // count real seconds, ignoring the time scale (pauses, slow motion)
  Axes axes = Axes::All;
  // Called after the value of the last step was applied: once for LoopMode::None; with a loop mode,
  // at the end of every cycle (at most once per frame) while the tween goes on.
  std::function<void()> onComplete;
};

}  // namespace kr
