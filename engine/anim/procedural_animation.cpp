/*
 * Computes a pose purely from the start pose and the elapsed time, keeping no state between calls,
 * so frame rate does not affect where a motion ends. AnimationDuration fixes the length, which
 * EvaluateAnimation turns into a progress `u` from 0 to 1 that each kind eases in its own way.
 */
#include "engine/anim/procedural_animation.h"

#include <algorithm>
#include <cmath>

namespace kr {

namespace {

Vec3 WalkTarget(const ProceduralAnimation& a, const Pose& start) { return a.relative ? start.position + a.to : a.to; }

Vec3 SafeAxis(Vec3 axis) {
  Vec3 n = axis.Normalized();
  return n.LengthSq() > 0 ? n : Vec3::Up();
}

}  // namespace

float AnimationDuration(const ProceduralAnimation& a, const Pose& start) {
  // A walk of 2.8 m at 1.4 m/s takes 2 seconds.
  if (a.kind == ProceduralKind::WalkTo && a.time <= 0) {
    float d = Distance(start.position, WalkTarget(a, start));
    return a.speed > 0 ? d / a.speed : 0;
  }
  return std::max(0.0f, a.time);
}

Pose EvaluateAnimation(const ProceduralAnimation& a, const Pose& start, float t, bool& finished) {
  float duration = AnimationDuration(a, start);
  // A zero duration counts as already complete, which also avoids dividing by zero.
  float u = duration > 0 ? Clamp01(t / duration) : 1;
  finished = a.kind == ProceduralKind::Spin ? (a.time > 0 && t >= a.time) : u >= 1;
  Pose p = start;
  Vec3 axis = SafeAxis(a.axis);
  switch (a.kind) {
    case ProceduralKind::FallOver: {
      float e = u * u;  // accelerating, as under gravity
      p.rotation = start.rotation * Quat::AngleAxis(a.angle * e, axis);
      p.position = start.position - Vec3::Up() * (a.drop * e);
      break;
    }
    case ProceduralKind::SwingOpen: {
      // Ease-out: halfway through the time, e is 1 - 0.125 = 0.875 of the angle.
      float e = 1 - (1 - u) * (1 - u) * (1 - u);
      p.rotation = start.rotation * Quat::AngleAxis(a.angle * e, axis);
      break;
    }
    case ProceduralKind::Spin: {
      float turned = a.speed * (a.time > 0 ? std::min(t, a.time) : t);
      p.rotation = start.rotation * Quat::AngleAxis(std::fmod(turned, 360.0f), axis);
      break;
    }
    case ProceduralKind::WalkTo: {
      Vec3 target = WalkTarget(a, start);
      Vec3 way = target - start.position;
      p.position = Lerp(start.position, target, u);
      // No bob at the end, so the walk lands exactly on its target.
      if (u < 1) p.position += Vec3::Up() * (a.bob * std::fabs(std::sin(kPi * a.stepRate * t)));
      Vec3 flat{way.x, 0, way.z};
      if (a.face && flat.LengthSq() > 1e-8f) p.rotation = Quat::LookRotation(flat.Normalized(), Vec3::Up());
      break;
    }
  }
  return p;
}

}  // namespace kr
