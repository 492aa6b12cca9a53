#include "engine/tween/ease.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

namespace kr {
namespace {

struct EaseCase {
  Ease ease;
  float at;        // a point inside the curve
  float expected;  // its value there, worked out independently of the implementation
};

// In and out forms are probed at 0.5; in-out forms at 0.25, since every in-out curve passes 0.5
// at 0.5 and would hide a wrong formula there.
const std::vector<EaseCase> kCases = {
    {Ease::Linear, 0.3f, 0.3f},
    {Ease::Spring, 0.5f, 1.0510158f},
    {Ease::EaseInQuad, 0.5f, 0.25f},
    {Ease::EaseOutQuad, 0.5f, 0.75f},
    {Ease::EaseInOutQuad, 0.25f, 0.125f},
    {Ease::EaseInCubic, 0.5f, 0.125f},
    {Ease::EaseOutCubic, 0.5f, 0.875f},
    {Ease::EaseInOutCubic, 0.25f, 0.0625f},
    {Ease::EaseInQuart, 0.5f, 0.0625f},
    {Ease::EaseOutQuart, 0.5f, 0.9375f},
    {Ease::EaseInOutQuart, 0.25f, 0.03125f},
    {Ease::EaseInQuint, 0.5f, 0.03125f},
    {Ease::EaseOutQuint, 0.5f, 0.96875f},
    {Ease::EaseInOutQuint, 0.25f, 0.015625f},
    {Ease::EaseInSine, 0.5f, 0.29289322f},
    {Ease::EaseOutSine, 0.5f, 0.70710678f},
    {Ease::EaseInOutSine, 0.25f, 0.14644661f},
    {Ease::EaseInExpo, 0.5f, 0.03125f},
    {Ease::EaseOutExpo, 0.5f, 0.96875f},
    {Ease::EaseInOutExpo, 0.25f, 0.015625f},
    {Ease::EaseInCirc, 0.5f, 0.13397460f},
    {Ease::EaseOutCirc, 0.5f, 0.86602540f},
    {Ease::EaseInOutCirc, 0.25f, 0.06698730f},
    {Ease::EaseInBounce, 0.5f, 0.234375f},
    {Ease::EaseOutBounce, 0.5f, 0.765625f},
    {Ease::EaseInOutBounce, 0.25f, 0.1171875f},
    {Ease::EaseInBack, 0.5f, -0.0876975f},
    {Ease::EaseOutBack, 0.5f, 1.0876975f},
    {Ease::EaseInOutBack, 0.25f, -0.09968184f},
    {Ease::EaseInElastic, 0.5f, -0.015625f},
    {Ease::EaseOutElastic, 0.5f, 1.015625f},
    {Ease::EaseInOutElastic, 0.25f, 0.01196944f},
};

TEST(Ease, EndsAndKnownPointOfEveryCurve) {
  ASSERT_EQ(kCases.size() + 1, static_cast<std::size_t>(kEaseCount));  // Punch is checked below
  for (const auto& c : kCases) {
    SCOPED_TRACE(EaseName(c.ease));
    EXPECT_EQ(Evaluate(c.ease, 0.0f), 0.0f);
    EXPECT_EQ(Evaluate(c.ease, 1.0f), 1.0f);
    EXPECT_NEAR(Evaluate(c.ease, c.at), c.expected, 2e-6f);
    // Outside [0, 1] the curve holds its end values.
    EXPECT_EQ(Evaluate(c.ease, -0.5f), 0.0f);
    EXPECT_EQ(Evaluate(c.ease, 1.5f), 1.0f);
  }
}

TEST(Ease, PunchKicksAndReturnsToTheStart) {
  EXPECT_EQ(Evaluate(Ease::Punch, 0.0f), 0.0f);
  EXPECT_EQ(Evaluate(Ease::Punch, 1.0f), 0.0f);
  EXPECT_NEAR(Evaluate(Ease::Punch, 0.05f), 0.61237244f, 1e-6f);
  EXPECT_NEAR(Evaluate(Ease::Punch, 0.5f), -0.02706329f, 1e-6f);
}

// Each out curve is its in curve turned half round, and each in-out curve is point-symmetric
// about (0.5, 0.5); a swapped or mistyped branch breaks one of the two.
TEST(Ease, FamiliesAreMirrorImages) {
  const Ease families[][3] = {
      {Ease::EaseInQuad, Ease::EaseOutQuad, Ease::EaseInOutQuad},
      {Ease::EaseInCubic, Ease::EaseOutCubic, Ease::EaseInOutCubic},
      {Ease::EaseInQuart, Ease::EaseOutQuart, Ease::EaseInOutQuart},
      {Ease::EaseInQuint, Ease::EaseOutQuint, Ease::EaseInOutQuint},
      {Ease::EaseInSine, Ease::EaseOutSine, Ease::EaseInOutSine},
      {Ease::EaseInExpo, Ease::EaseOutExpo, Ease::EaseInOutExpo},
      {Ease::EaseInCirc, Ease::EaseOutCirc, Ease::EaseInOutCirc},
      {Ease::EaseInBounce, Ease::EaseOutBounce, Ease::EaseInOutBounce},
      {Ease::EaseInBack, Ease::EaseOutBack, Ease::EaseInOutBack},
      {Ease::EaseInElastic, Ease::EaseOutElastic, Ease::EaseInOutElastic},
  };
  for (const auto& f : families) {
    SCOPED_TRACE(EaseName(f[0]));
    for (float t = 0.05f; t < 1.0f; t += 0.1f) {
      EXPECT_NEAR(Evaluate(f[1], t), 1.0f - Evaluate(f[0], 1.0f - t), 1e-5f) << "t=" << t;
      EXPECT_NEAR(Evaluate(f[2], t), 1.0f - Evaluate(f[2], 1.0f - t), 1e-5f) << "t=" << t;
    }
  }
}

TEST(Ease, NamesRoundTrip) {
  for (int i = 0; i < kEaseCount; ++i) {
    Ease e = static_cast<Ease>(i), back = Ease::Linear;
    ASSERT_TRUE(ParseEase(EaseName(e), back)) << EaseName(e);
    EXPECT_EQ(back, e);
  }
  Ease untouched = Ease::EaseOutBack;
  EXPECT_FALSE(ParseEase("easeOutBack", untouched));
  EXPECT_FALSE(ParseEase("", untouched));
  EXPECT_EQ(untouched, Ease::EaseOutBack);
}

}  // namespace
}  // namespace kr
