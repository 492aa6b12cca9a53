// ProceduralAnimation: one simple motion of an object's local transform, started by a named
// trigger of an Animator (fall over, walk to a point, swing open, spin). Each starts from the pose
// the object has when it is triggered, so it composes with whatever placed the object.
// Units: seconds, metres (in the parent's space), degrees, degrees per second.
#pragma once

#include <string>

#include "engine/core/math.h"

namespace kr {

enum class ProceduralKind {
  FallOver,   // tips over about `axis` by `angle`, accelerating like a fall; sinks by `drop`
  WalkTo,     // walks to `to` with a step bob, turning to face the way it goes
  SwingOpen,  // turns about `axis` by `angle`, fast then settling (a door, a lid)
  Spin,       // turns about `axis` at `speed` for `time` seconds, or for ever when `time` is 0
};

struct ProceduralAnimation {
  std::string name;  // the trigger that starts it
  ProceduralKind kind = ProceduralKind::Spin;
  float time = 1;            // seconds; WalkTo with time 0 takes its time from `speed`
  Vec3 axis = {0, 1, 0};     // local axis
  float angle = 90;          // degrees
  float speed = 180;         // Spin: degrees per second; WalkTo: metres per second
  Vec3 to;                   // WalkTo: where it ends, in the parent's space
  bool relative = true;      // WalkTo: `to` is an offset from where the walk begins
  float bob = 0.04f;         // WalkTo: metres of up and down per step
  float stepRate = 2;        // WalkTo: steps per second
  bool face = true;          // WalkTo: turn to the walking direction
  float drop = 0;            // FallOver: metres it sinks by the end
};

struct Pose {
  Vec3 position;  // local
  Quat rotation;  // local
};

// The pose `t` seconds after `anim` started from `start`; `finished` turns true once the motion
// has reached its end (never for an endless spin). The final pose is exact.
Pose EvaluateAnimation(const ProceduralAnimation& anim, const Pose& start, float t, bool& finished);

// The seconds a run of `anim` from `start` takes; 0 for an endless spin.
float AnimationDuration(const ProceduralAnimation& anim, const Pose& start);

}  // namespace kr
