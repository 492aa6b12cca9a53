/*
 * Turns road speed and throttle into a drive force, one physics step at a time. Step picks the
 * gear from the speed, works out the revs for that gear, then scales the torque by the curve, the
 * ratio and a fade near the speed limit. Gear, revs and shift timer carry over between steps.
 */
#include "engine/vehicle/powertrain.h"

#include <algorithm>
#include <cmath>

namespace kr {

namespace {

constexpr float kUpshift = 0.92f;
constexpr float kDownshift = 0.80f;
constexpr float kLimiterBand = 0.02f;
constexpr float kClutchRevs = 0.4f;

struct Range {
  float min, max;
};

// Bad retunes (max below min, zero top speed) must not stop the car from driving or divide by zero.
Range RpmRange(const PowertrainTuning& t) {
  float lo = std::max(0.0f, t.minRpm);
  return {lo, std::max(t.maxRpm, lo + 1.0f)};
}

float TopMps(const PowertrainTuning& t) { return std::max(1.0f, t.topSpeed) / 3.6f; }

}  // namespace

// With 5 gears and a first gear of 2.6, third gives 2.6^(2/4), about 1.61.
float Powertrain::GearRatio(int gear, const PowertrainTuning& t) {
  const int n = std::max(1, t.gearCount);
  gear = std::clamp(gear, 1, n);
  if (n == 1) return 1;
  const float first = std::max(1.0f, t.firstGearRatio);
  return std::pow(first, float(n - gear) / float(n - 1));
}

float Powertrain::Curve(float rpm, const PowertrainTuning& t) {
  const auto& c = t.torqueCurve;
  if (c.empty()) return 1;
  if (c.size() == 1) return c.front();
  const Range r = RpmRange(t);
  const float x = std::clamp((rpm - r.min) / (r.max - r.min), 0.0f, 1.0f) * float(c.size() - 1);
  // At maxRpm x equals size - 1; capping i one lower keeps c[i + 1] in range and makes f 1.
  const std::size_t i = std::min(std::size_t(x), c.size() - 2);
  const float f = x - float(i);
  return c[i] + (c[i + 1] - c[i]) * f;
}

float Powertrain::Step(float speed, float throttle, float dt, float wheelRadius, const PowertrainTuning& t) {
  const Range r = RpmRange(t);
  const float top = TopMps(t);
  const int n = std::max(1, t.gearCount);
  const float radius = std::max(0.05f, wheelRadius);
  throttle = std::clamp(throttle, -1.0f, 1.0f);
  auto revsIn = [&](int gear, float v) { return r.max * std::max(0.0f, v) * GearRatio(gear, t) / top; };

  if (throttle < 0) {
    gear_ = -1;
    shift_timer_ = 0;
    const float ratio = GearRatio(1, t);
    const float back = std::max(0.0f, -speed);
    rpm_ = std::clamp(std::max(revsIn(1, back), r.min + kClutchRevs * (r.max - r.min) * -throttle), r.min, r.max);
    const float limit = std::max(1.0f, t.reverseSpeed) / 3.6f;
    // The fade covers the last 5 % here: with a 40 km/h limit it starts at 38.
    const float fade = std::clamp((limit - back) / (kLimiterBand * 2.5f * limit), 0.0f, 1.0f);
    return throttle * t.engineTorque * Curve(rpm_, t) * ratio * t.topGearRatio / radius * fade;
  }

  // Leaving reverse starts in first gear, and a lowered gearCount pulls the gear back into range.
  if (gear_ < 1) gear_ = 1;
  gear_ = std::min(gear_, n);
  if (shift_timer_ > 0) {
    shift_timer_ = std::max(0.0f, shift_timer_ - dt);
  } else if (gear_ < n && revsIn(gear_, speed) >= kUpshift * r.max) {
    // One gear per shift: the timer must run out before the next change. With neighbouring ratios
    // 1.27 apart, 92 % of maxRpm drops to about 72 %.
    ++gear_;
    shift_timer_ = std::max(0.0f, t.shiftTime);
  } else {
    while (gear_ > 1 && revsIn(gear_ - 1, speed) < kDownshift * r.max) --gear_;
  }
  float revs = revsIn(gear_, speed);
  if (gear_ == 1) revs = std::max(revs, r.min + kClutchRevs * (r.max - r.min) * throttle);
  rpm_ = std::clamp(revs, r.min, r.max);
  if (shift_timer_ > 0 || throttle <= 0) return 0;
  const float fade = std::clamp((top - speed) / (kLimiterBand * top), 0.0f, 1.0f);
  return throttle * t.engineTorque * Curve(rpm_, t) * GearRatio(gear_, t) * t.topGearRatio / radius * fade;
}

}  // namespace kr
