/*
 * Presses controls through the pointer path and follows their scale frame by frame, to check a
 * shrinking punch, a stretch on one axis and a repeating pulse. The fixture supplies one element
 * with a Button, and most tests add an effect to it, click, and sample the scale while frames of
 * 1/60 s pass. The effects work through one tween service, so the tests also check which running
 * tweens a press removes and which ones hold a punch back.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <string>

#include "engine/core/object.h"
#include "engine/tween/tween_service.h"
#include "engine/ui/button.h"
#include "engine/ui/image.h"
#include "game/ui/effects/button_click_animation.h"
#include "game/ui/effects/button_click_effect.h"
#include "game/ui/effects/button_high_light_script.h"
#include "tests/game/ui/effects/effects_world.h"

namespace kickramp {
namespace {

class ButtonAnimationTest : public ::testing::Test {
 protected:
  ButtonAnimationTest() {
    button_ = w.Element("CoinsButton");
    button_->AddComponent<kr::Button>();
  }
  kr::Vec3 Scale() const { return button_->LocalScale(); }
  bool Punching() const { return w.tweens->IsTweening(*button_, kr::TweenKind::PunchScale); }
  // The smallest x scale over `seconds`, frame by frame.
  float LowestWidthOver(double seconds) {
    // The current scale counts as the first sample. The frame count below is cut to a whole
    // number, so 0.2 s gives 12 frames.
    float low = Scale().x;
    for (int i = 0; i < int(seconds * 60); ++i) {
      w.Frames(1);
      low = std::min(low, Scale().x);
    }
    return low;
  }

  test::EffectsWorld w;
  kr::Object* button_ = nullptr;
};

TEST_F(ButtonAnimationTest, APressShrinksTheControlAfterAShortDelayAndItSpringsBack) {
  button_->AddComponent<ButtonClickAnimation>();
  ASSERT_EQ(w.Click(*button_), "");
  EXPECT_TRUE(Punching());
  // Click has already run one frame, so at most 0.05 s have passed and the delay still holds.
  w.Frames(2);  // 0.033 s of the 0.06 s delay
  EXPECT_EQ(Scale(), kr::Vec3::One());
  float low = LowestWidthOver(0.2);
  EXPECT_LT(low, 0.97f);
  EXPECT_GT(low, 0.89f);
  w.Seconds(0.4);
  EXPECT_FALSE(Punching());
  EXPECT_NEAR(Scale().x, 1, 1e-4);
  EXPECT_NEAR(Scale().z, 1, 1e-4);
}

TEST_F(ButtonAnimationTest, APressRemovesWhatAnimatesTheControlResetsItAndPunchesAfresh) {
  button_->AddComponent<ButtonClickAnimation>();
  w.tweens->ScaleTo(*button_, {2, 2, 2}, {.time = 5});
  // A second tween that does not touch the scale. The press must remove it too, which is why
  // exactly one tween, the punch, may be left afterwards.
  w.tweens->Value(*button_, 0.0f, 1.0f, {.time = 5}, [](float) {});
  w.Seconds(0.5);
  ASSERT_GT(Scale().x, 1.01f);

  ASSERT_EQ(w.Click(*button_), "");
  EXPECT_EQ(w.tweens->CountOn(*button_), 1u);
  EXPECT_EQ(Scale(), kr::Vec3::One());

  w.Seconds(0.1);  // mid-punch
  // The punch springs, so mid-way the scale may lie on either side of one; only the distance
  // counts.
  ASSERT_GT(std::fabs(Scale().x - 1), 0.01f);
  ASSERT_EQ(w.Click(*button_), "");
  EXPECT_EQ(w.tweens->CountOn(*button_), 1u);
  EXPECT_EQ(Scale(), kr::Vec3::One());
  EXPECT_LT(LowestWidthOver(0.2), 0.97f);
}

TEST_F(ButtonAnimationTest, ADisabledClickAnimationLeavesTheControlAlone) {
  button_->AddComponent<ButtonClickAnimation>()->SetEnabled(false);
  w.tweens->ScaleTo(*button_, {2, 2, 2}, {.time = 5});
  w.Seconds(0.2);
  ASSERT_EQ(w.Click(*button_), "");
  EXPECT_FALSE(Punching());
  // The scale tween is still running, so the disabled component neither punched nor cleared what
  // was there.
  EXPECT_TRUE(w.tweens->IsTweening(*button_, kr::TweenKind::Scale));
}

TEST_F(ButtonAnimationTest, AClickEffectStretchesTheControlOnItsYAxisOnly) {
  auto* effect = button_->AddComponent<ButtonClickEffect>();
  w.Frames(1);  // started: it holds the control's image
  ASSERT_EQ(w.Click(*button_), "");
  EXPECT_TRUE(Punching());
  float high = 1;
  for (int i = 0; i < 10; ++i) {
    w.Frames(1);
    high = std::max(high, Scale().y);
    EXPECT_FLOAT_EQ(Scale().x, 1);
  }
  EXPECT_GT(high, 1.1f);
  w.Seconds(0.2);
  EXPECT_NEAR(Scale().y, 1, 1e-4);

  // The value goes to the image the effect took hold of when it started, which is why a frame ran
  // before the press.
  effect->changeVal(0.25f);
  EXPECT_FLOAT_EQ(button_->GetComponent<kr::Image>()->fillAmount, 0.25f);
}

TEST_F(ButtonAnimationTest, AClickEffectDoesNotPunchAControlThatIsAnimatedOrWhoseImageIgnoresThePointer) {
  button_->AddComponent<ButtonClickEffect>();
  w.Frames(1);
  // This tween changes nothing visible, yet any tween on the control holds this effect back, where
  // ButtonClickAnimation would remove it and punch.
  w.tweens->Value(*button_, 0.0f, 1.0f, {.time = 1}, [](float) {});
  ASSERT_EQ(w.Click(*button_), "");
  EXPECT_FALSE(Punching());
  // Lets the 1 s tween end, so that only the raycast setting can stop the next punch.
  w.Seconds(1.1);

  // The press still reaches the control through its label, but the control's own image is no
  // raycast target.
  button_->GetComponent<kr::Image>()->raycastTarget = false;
  w.Element("Label", {0, 0}, button_);
  ASSERT_EQ(w.Click(*button_), "");
  EXPECT_FALSE(Punching());
  EXPECT_EQ(w.tweens->CountOn(*button_), 0u);
}

TEST_F(ButtonAnimationTest, AHighlightPulsesForEverFromTwoSecondsAfterStartAndAPressEndsIt) {
  button_->AddComponent<ButtonHighLightScript>();
  w.Seconds(1.9);
  EXPECT_FALSE(Punching());
  w.Seconds(0.2);
  EXPECT_TRUE(Punching());
  float high = 1;
  for (int i = 0; i < 180; ++i) {
    w.Frames(1);
    high = std::max(high, Scale().y);
  }
  EXPECT_GT(high, 1.05f);
  EXPECT_LT(high, 1.11f);
  EXPECT_TRUE(Punching()) << "still pulsing 3 s later";

  button_->AddComponent<ButtonClickAnimation>();
  // ButtonClickAnimation clears the tweens on the control, the pulse among them, and its own punch
  // is over well within the second that follows.
  ASSERT_EQ(w.Click(*button_), "");
  w.Seconds(1);
  EXPECT_FALSE(Punching());
  EXPECT_NEAR(Scale().x, 1, 1e-4);
}

TEST_F(ButtonAnimationTest, AHighlightNeverPulsesAControlThatIsNotAtScaleOneTwoSecondsAfterItStarts) {
  struct Case {
    const char* what;
    std::function<void(kr::Object&)> meanwhile;  // between start and the 2 s mark
  } cases[] = {
      {"still growing in", [](kr::Object& b) { b.SetLocalScale({0.98f, 1, 1}); }},
      {"a hair off in depth", [](kr::Object& b) { b.SetLocalScale({1, 1, 0.999f}); }},
      {"hidden before the pulse", [](kr::Object& b) { b.SetActive(false); b.SetActive(true); }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    kr::Object* b = w.Element("Highlighted");
    b->AddComponent<ButtonHighLightScript>();
    w.Seconds(0.5);
    c.meanwhile(*b);
    w.Seconds(2);
    // 2.5 s have passed, so the one check at 2 s is over. Putting the scale back to one must not
    // start a late pulse in the 2 s that follow.
    b->SetLocalScale(kr::Vec3::One());
    w.Seconds(2);
    EXPECT_EQ(w.tweens->CountOn(*b), 0u);
    EXPECT_EQ(b->LocalScale(), kr::Vec3::One());
    w.E().Destroy(b);
    w.Frames(1);
  }
}

}  // namespace
}  // namespace kickramp
