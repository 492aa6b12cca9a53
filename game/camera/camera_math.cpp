/*
 * Headings are reduced to a signed short difference and added back to the start angle, so results
 * are not wrapped and may leave 0 to 360.
 */
#include "game/camera/camera_math.h"

#include <algorithm>
#include <cmath>

namespace kickramp {

float DeltaAngle(float from, float to) {
  // The remainder keeps the sign of the difference, hence the two corrections: 350 to 10 gives
  // -340, then 20.
  float d = std::fmod(to - from, 360.0f);
  if (d < 0) d += 360.0f;
  if (d > 180.0f) d -= 360.0f;
  return d;
}

float LerpAngle(float a, float b, float t) { return a + DeltaAngle(a, b) * std::clamp(t, 0.0f, 1.0f); }

float SmoothDamp(float current, float target, float& velocity, float smoothTime, float dt) {
  // Keeps the division below finite when the smoothing time is 0.
  smoothTime = std::max(0.0001f, smoothTime);
  const float omega = 2.0f / smoothTime;
  const float x = omega * dt;
  // Padé approximation of exp(-x): a critically damped spring, exact enough for frame steps.
  const float decay = 1.0f / (1.0f + x + 0.48f * x * x + 0.235f * x * x * x);
  const float change = current - target;
  const float temp = (velocity + omega * change) * dt;
  velocity = (velocity - omega * temp) * decay;
  float out = target + (change + temp) * decay;
  // Never overshoot the target.
  if ((target - current > 0) == (out > target)) {
    out = target;
    velocity = 0;
  }
  return out;
}

float SmoothDampAngle(float current, float target, float& velocity, float smoothTime, float dt) {
  // From 350 to 10 this aims at 370, not back through 180.
  return SmoothDamp(current, current + DeltaAngle(current, target), velocity, smoothTime, dt);
}

}  // namespace kickramp
