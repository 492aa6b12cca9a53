// Ease curves: small pure functions from normalised time t (0 at the start, 1 at the end) to the
// eased progress. Every curve maps 0 to exactly 0 and 1 to exactly 1, except Punch, which starts
// and ends at 0. Curves may leave [0, 1] between the ends (back, elastic, spring overshoot).
// Arguments outside [0, 1] are clamped by Evaluate(); the single functions expect [0, 1].
//
// The in / out / in-out families are the classic polynomial, sine, exponential, circular, bounce,
// back (overshoot 1.70158) and elastic (period 0.3, in-out 0.45) curves.
//
// Spring: a damped oscillation that overshoots the end and settles on it:
//   s = (sin(t * pi * (0.2 + 2.5 t^3)) * (1 - t)^2.2 + t) * (1 + 1.2 (1 - t)).
// Punch: a kick away from the start that rings back to it, amplitude 1:
//   p = 2^(-10 t) * sin(2 pi t / 0.3).
// A value tween with Punch therefore shakes about its start value by (end - start) and returns
// to the start; the punch tweens of TweenService use this curve for their offsets.
#pragma once

#include <string_view>

namespace kr {

enum class Ease {
  Linear,
  Spring,
  Punch,
  EaseInQuad, EaseOutQuad, EaseInOutQuad,
  EaseInCubic, EaseOutCubic, EaseInOutCubic,
  EaseInQuart, EaseOutQuart, EaseInOutQuart,
  EaseInQuint, EaseOutQuint, EaseInOutQuint,
  EaseInSine, EaseOutSine, EaseInOutSine,
  EaseInExpo, EaseOutExpo, EaseInOutExpo,
  EaseInCirc, EaseOutCirc, EaseInOutCirc,
  EaseInBounce, EaseOutBounce, EaseInOutBounce,
  EaseInBack, EaseOutBack, EaseInOutBack,
  EaseInElastic, EaseOutElastic, EaseInOutElastic,
};
inline constexpr int kEaseCount = static_cast<int>(Ease::EaseInOutElastic) + 1;

// The ease a tween gets when its request names none.
inline constexpr Ease kDefaultEase = Ease::EaseOutExpo;

float EaseLinear(float t);
float EaseSpring(float t);
float EasePunch(float t);
float EaseInQuad(float t);
float EaseOutQuad(float t);
float EaseInOutQuad(float t);
float EaseInCubic(float t);
float EaseOutCubic(float t);
float EaseInOutCubic(float t);
float EaseInQuart(float t);
float EaseOutQuart(float t);
float EaseInOutQuart(float t);
float EaseInQuint(float t);
float EaseOutQuint(float t);
float EaseInOutQuint(float t);
float EaseInSine(float t);
float EaseOutSine(float t);
float EaseInOutSine(float t);
float EaseInExpo(float t);
float EaseOutExpo(float t);
float EaseInOutExpo(float t);
float EaseInCirc(float t);
float EaseOutCirc(float t);
float EaseInOutCirc(float t);
float EaseInBounce(float t);
float EaseOutBounce(float t);
float EaseInOutBounce(float t);
float EaseInBack(float t);
float EaseOutBack(float t);
float EaseInOutBack(float t);
float EaseInElastic(float t);
float EaseOutElastic(float t);
float EaseInOutElastic(float t);

// The curve of `ease` at t, with t clamped to [0, 1].
float Evaluate(Ease ease, float t);

// "EaseOutBack" for Ease::EaseOutBack (the names scene files use; the enum is registered under
// "Ease"). ParseEase returns false and leaves `out` alone for an unknown name.
const char* EaseName(Ease ease);
bool ParseEase(std::string_view name, Ease& out);

}  // namespace kr
