/*
 * Implements the ease curves as pure functions of t and ties them to the Ease enum through one
 * constant table. Evaluate clamps t and calls the entry at the enum's own index, and EaseName
 * reads the name at that index. ParseEase and EaseNames scan the same table, so lookup and
 * registration share one set of names.
 */
#include "engine/tween/ease.h"

#include <cmath>
#include <string>
#include <utility>
#include <vector>

#include "engine/core/registry.h"

namespace kr {

namespace {

constexpr float kHalfPi = kPi / 2.0f;
constexpr float kBack = 1.70158f;
constexpr float kBackInOut = kBack * 1.525f;
constexpr float kElastic = 2.0f * kPi / 3.0f;      // period 0.3 of the 10-unit phase
// The in-out phase advances 20 units over t, so a cycle of 4.5 units lasts 0.225 of t, or 0.45 of
// one half.
constexpr float kElasticInOut = 2.0f * kPi / 4.5f;  // period 0.45

// Repeated multiplication keeps 0 and 1 exact, so the polynomial curves need no pinned ends.
float Pow(float base, int n) {
  float r = 1;
  for (int i = 0; i < n; ++i) r *= base;
  return r;
}

// Polynomial family of degree n.
float PolyIn(float t, int n) { return Pow(t, n); }
float PolyOut(float t, int n) { return 1.0f - Pow(1.0f - t, n); }
// The halves meet at 0.5. For n = 3, t = 0.25 gives 4 * 0.015625 = 0.0625 and t = 0.75 gives 1 -
// 0.125 / 2 = 0.9375.
float PolyInOut(float t, int n) {
  return t < 0.5f ? Pow(2.0f, n - 1) * Pow(t, n) : 1.0f - Pow(-2.0f * t + 2.0f, n) / 2.0f;
}

struct EaseEntry {
  Ease ease;
  const char* name;
  float (*fn)(float);
};

// Entries must stand in enum order, because Evaluate and EaseName index by the enum value.
constexpr EaseEntry kEases[] = {
    {Ease::Linear, "Linear", EaseLinear},
    {Ease::Spring, "Spring", EaseSpring},
    {Ease::Punch, "Punch", EasePunch},
    {Ease::EaseInQuad, "EaseInQuad", EaseInQuad},
    {Ease::EaseOutQuad, "EaseOutQuad", EaseOutQuad},
    {Ease::EaseInOutQuad, "EaseInOutQuad", EaseInOutQuad},
    {Ease::EaseInCubic, "EaseInCubic", EaseInCubic},
    {Ease::EaseOutCubic, "EaseOutCubic", EaseOutCubic},
    {Ease::EaseInOutCubic, "EaseInOutCubic", EaseInOutCubic},
    {Ease::EaseInQuart, "EaseInQuart", EaseInQuart},
    {Ease::EaseOutQuart, "EaseOutQuart", EaseOutQuart},
    {Ease::EaseInOutQuart, "EaseInOutQuart", EaseInOutQuart},
    {Ease::EaseInQuint, "EaseInQuint", EaseInQuint},
    {Ease::EaseOutQuint, "EaseOutQuint", EaseOutQuint},
    {Ease::EaseInOutQuint, "EaseInOutQuint", EaseInOutQuint},
    {Ease::EaseInSine, "EaseInSine", EaseInSine},
    {Ease::EaseOutSine, "EaseOutSine", EaseOutSine},
    {Ease::EaseInOutSine, "EaseInOutSine", EaseInOutSine},
    {Ease::EaseInExpo, "EaseInExpo", EaseInExpo},
    {Ease::EaseOutExpo, "EaseOutExpo", EaseOutExpo},
    {Ease::EaseInOutExpo, "EaseInOutExpo", EaseInOutExpo},
    {Ease::EaseInCirc, "EaseInCirc", EaseInCirc},
    {Ease::EaseOutCirc, "EaseOutCirc", EaseOutCirc},
    {Ease::EaseInOutCirc, "EaseInOutCirc", EaseInOutCirc},
    {Ease::EaseInBounce, "EaseInBounce", EaseInBounce},
    {Ease::EaseOutBounce, "EaseOutBounce", EaseOutBounce},
    {Ease::EaseInOutBounce, "EaseInOutBounce", EaseInOutBounce},
    {Ease::EaseInBack, "EaseInBack", EaseInBack},
    {Ease::EaseOutBack, "EaseOutBack", EaseOutBack},
    {Ease::EaseInOutBack, "EaseInOutBack", EaseInOutBack},
    {Ease::EaseInElastic, "EaseInElastic", EaseInElastic},
    {Ease::EaseOutElastic, "EaseOutElastic", EaseOutElastic},
    {Ease::EaseInOutElastic, "EaseInOutElastic", EaseInOutElastic},
};
// Catches a missing or extra entry, but not two entries in the wrong order.
static_assert(sizeof(kEases) / sizeof(kEases[0]) == kEaseCount);

}  // namespace

float EaseLinear(float t) { return t; }

// Needs t <= 1: beyond it u is negative and pow with a fractional exponent gives NaN. At t = 1 the
// factor u removes both the sine and the extra gain, leaving exactly 1.
float EaseSpring(float t) {
  float u = 1.0f - t;
  return (std::sin(t * kPi * (0.2f + 2.5f * t * t * t)) * std::pow(u, 2.2f) + t) * (1.0f + 1.2f * u);
}

float EasePunch(float t) {
  // Without this the curve would end near 0.0008 instead of 0, as the sine is not at a zero
  // crossing there.
  if (t <= 0.0f || t >= 1.0f) return 0.0f;
  return std::exp2(-10.0f * t) * std::sin(t * 2.0f * kPi / 0.3f);
}

float EaseInQuad(float t) { return PolyIn(t, 2); }
float EaseOutQuad(float t) { return PolyOut(t, 2); }
float EaseInOutQuad(float t) { return PolyInOut(t, 2); }
float EaseInCubic(float t) { return PolyIn(t, 3); }
float EaseOutCubic(float t) { return PolyOut(t, 3); }
float EaseInOutCubic(float t) { return PolyInOut(t, 3); }
float EaseInQuart(float t) { return PolyIn(t, 4); }
float EaseOutQuart(float t) { return PolyOut(t, 4); }
float EaseInOutQuart(float t) { return PolyInOut(t, 4); }
float EaseInQuint(float t) { return PolyIn(t, 5); }
float EaseOutQuint(float t) { return PolyOut(t, 5); }
float EaseInOutQuint(float t) { return PolyInOut(t, 5); }

// The sine curves are pinned at the ends: cos(pi/2) is not exactly 0 in float.
float EaseInSine(float t) { return t >= 1.0f ? 1.0f : 1.0f - std::cos(t * kHalfPi); }
float EaseOutSine(float t) { return t >= 1.0f ? 1.0f : std::sin(t * kHalfPi); }
float EaseInOutSine(float t) { return t >= 1.0f ? 1.0f : -(std::cos(kPi * t) - 1.0f) / 2.0f; }

// The raw exponential curves miss their ends by 2^-10; they are pinned there.
float EaseInExpo(float t) { return t <= 0.0f ? 0.0f : std::exp2(10.0f * t - 10.0f); }
// Only the far end needs a pin, since 1 - 2^0 is already 0 at the start.
float EaseOutExpo(float t) { return t >= 1.0f ? 1.0f : 1.0f - std::exp2(-10.0f * t); }
float EaseInOutExpo(float t) {
  if (t <= 0.0f) return 0.0f;
  if (t >= 1.0f) return 1.0f;
  return t < 0.5f ? std::exp2(20.0f * t - 10.0f) / 2.0f : (2.0f - std::exp2(-20.0f * t + 10.0f)) / 2.0f;
}

float EaseInCirc(float t) { return 1.0f - std::sqrt(1.0f - t * t); }
float EaseOutCirc(float t) { return std::sqrt(1.0f - (t - 1.0f) * (t - 1.0f)); }
float EaseInOutCirc(float t) {
  return t < 0.5f ? (1.0f - std::sqrt(1.0f - 4.0f * t * t)) / 2.0f
                  : (std::sqrt(1.0f - (-2.0f * t + 2.0f) * (-2.0f * t + 2.0f)) + 1.0f) / 2.0f;
}

// Four parabolas of the same steepness, each shifted to its own centre and raised so that it peaks
// at 1. As n is d squared, the first reaches 1 at t = 1 / d; the second dips to 0.75 at 1.5 / d.
float EaseOutBounce(float t) {
  constexpr float n = 7.5625f, d = 2.75f;
  if (t >= 1.0f) return 1.0f;  // the last arc lands on 1 only up to rounding
  if (t < 1.0f / d) return n * t * t;
  if (t < 2.0f / d) {
    t -= 1.5f / d;
    return n * t * t + 0.75f;
  }
  if (t < 2.5f / d) {
    t -= 2.25f / d;
    return n * t * t + 0.9375f;
  }
  t -= 2.625f / d;
  return n * t * t + 0.984375f;
}
// Relies on EaseOutBounce returning exactly 1 at its end, which makes this exactly 0 at t = 0.
float EaseInBounce(float t) { return 1.0f - EaseOutBounce(1.0f - t); }
float EaseInOutBounce(float t) {
  return t < 0.5f ? (1.0f - EaseOutBounce(1.0f - 2.0f * t)) / 2.0f : (1.0f + EaseOutBounce(2.0f * t - 1.0f)) / 2.0f;
}

// The back curves are pinned at their far ends: (kBack + 1) - kBack is not exactly 1 in float.
float EaseInBack(float t) { return t >= 1.0f ? 1.0f : (kBack + 1.0f) * t * t * t - kBack * t * t; }
float EaseOutBack(float t) {
  if (t <= 0.0f) return 0.0f;
  float u = t - 1.0f;
  return 1.0f + (kBack + 1.0f) * u * u * u + kBack * u * u;
}
float EaseInOutBack(float t) {
  if (t < 0.5f) {
    float u = 2.0f * t;
    return u * u * ((kBackInOut + 1.0f) * u - kBackInOut) / 2.0f;
  }
  float u = 2.0f * t - 2.0f;
  return (u * u * ((kBackInOut + 1.0f) * u + kBackInOut) + 2.0f) / 2.0f;
}

float EaseInElastic(float t) {
  if (t <= 0.0f) return 0.0f;
  if (t >= 1.0f) return 1.0f;
  return -std::exp2(10.0f * t - 10.0f) * std::sin((t * 10.0f - 10.75f) * kElastic);
}
// The 0.75 shift is a quarter of the 3-unit cycle: the sine starts at -1 and cancels the added 1.
float EaseOutElastic(float t) {
  if (t <= 0.0f) return 0.0f;
  if (t >= 1.0f) return 1.0f;
  return std::exp2(-10.0f * t) * std::sin((t * 10.0f - 0.75f) * kElastic) + 1.0f;
}
float EaseInOutElastic(float t) {
  if (t <= 0.0f) return 0.0f;
  if (t >= 1.0f) return 1.0f;
  // At t = 0.5 the phase is -1.125, a quarter cycle, so s is -1 and both branches give 0.5.
  float s = std::sin((20.0f * t - 11.125f) * kElasticInOut);
  return t < 0.5f ? -(std::exp2(20.0f * t - 10.0f) * s) / 2.0f : (std::exp2(-20.0f * t + 10.0f) * s) / 2.0f + 1.0f;
}

float Evaluate(Ease ease, float t) {
  int i = static_cast<int>(ease);
  // An enum value outside the table falls back to Linear, the same name EaseName reports for it.
  if (i < 0 || i >= kEaseCount) i = static_cast<int>(Ease::Linear);
  t = t < 0.0f ? 0.0f : (t > 1.0f ? 1.0f : t);
  return kEases[i].fn(t);
}

const char* EaseName(Ease ease) {
  int i = static_cast<int>(ease);
  return i >= 0 && i < kEaseCount ? kEases[i].name : "Linear";
}

// Matches the whole name, case included.
bool ParseEase(std::string_view name, Ease& out) {
  for (const auto& e : kEases)
    if (name == e.name) {
      out = e.ease;
      return true;
    }
  return false;
}

static std::vector<std::pair<std::string, int>> EaseNames() {
  std::vector<std::pair<std::string, int>> names;
  for (const auto& e : kEases) names.emplace_back(e.name, static_cast<int>(e.ease));
  return names;
}
KR_REGISTER_ENUM(Ease, EaseNames());

}  // namespace kr
