/*
 * Checks the slide, scale, alpha fade and image fill effects of TweenHandler, and PageAnimHandler,
 * which plays several handlers together. When its element becomes active, a handler records the
 * designed look and at once puts the element into its hidden state; Call_Anim then plays it in and
 * Reverse_Anim plays it out. Settings must therefore be in place before activation, which the
 * fixture's Handler helper sees to. Easing is linear, so values midway through a tween can be
 * worked out from the elapsed time.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <string>

#include "engine/core/object.h"
#include "engine/ui/image.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/text.h"
#include "game/ui/effects/page_anim_handler.h"
#include "game/ui/effects/tween_handler.h"
#include "tests/game/ui/effects/effects_world.h"

namespace kickramp {
namespace {

using Effect = TweenHandler::e_EffectType;
using Side = TweenHandler::e_SlideFrom;

::testing::AssertionResult Near(kr::Vec2 got, kr::Vec2 want, float tol = 1e-3f) {
  // Each axis is compared on its own. Used with EXPECT_FALSE and a tolerance of 1, it demands a
  // move of more than one unit on some axis, so rounding cannot pass for movement.
  if (std::fabs(got.x - want.x) <= tol && std::fabs(got.y - want.y) <= tol) return ::testing::AssertionSuccess();
  return ::testing::AssertionFailure() << "(" << got.x << ", " << got.y << ") is not (" << want.x << ", " << want.y << ")";
}

// The z angle in (-180, 180].
float ZAngle(const kr::Object& o) {
  // Brings the upper half turn below zero: 350 becomes -10, while 180 stays 180.
  float z = o.LocalEulerAngles().z;
  return z > 180 ? z - 360 : z;
}

class TweenHandlerTest : public ::testing::Test {
 protected:
  // A handler on `o` set up before the element becomes active, as a scene file does it.
  TweenHandler* Handler(kr::Object* o, const std::function<void(TweenHandler&)>& setup) {
    // On an active element AddComponent would let the handler record and hide with its default
    // settings, before setup has run.
    o->SetActive(false);
    auto* h = o->AddComponent<TweenHandler>();
    // Set before setup runs, so a test can still choose another easing.
    h->effectType = kr::Ease::Linear;
    setup(*h);
    o->SetActive(true);
    return h;
  }
  kr::Vec2 Pos(kr::Object* o) { return o->GetComponent<kr::RectTransform>()->AnchoredPosition(); }
  void Place(kr::Object* o, kr::Vec2 p) { o->GetComponent<kr::RectTransform>()->SetAnchoredPosition(p); }

  test::EffectsWorld w;
};

TEST_F(TweenHandlerTest, SlideHidesOffScreenOnItsSideEntersAfterTheDelayAndLeavesFromWhereItIs) {
  const kr::Vec2 designed{120, 80};
  const kr::Vec2 movedTo{200, 50};  // where something else put the element before the exit
  struct Case {
    Side side;
    // Only the axis of the slide is replaced by 1500 or -1500. The other axis keeps the designed
    // value when hiding and the current value when leaving: Left hides at (-1500, 80) but, once
    // moved to y 50, exits to (-1500, 50).
    kr::Vec2 hidden, exitEnd;
  } cases[] = {
      {Side::Left, {-1500, 80}, {-1500, 50}},
      {Side::Right, {1500, 80}, {1500, 50}},
      {Side::Up, {120, 1500}, {200, 1500}},
      {Side::Down, {120, -1500}, {200, -1500}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(static_cast<int>(c.side));
    kr::Object* o = w.Element("Panel", designed);
    TweenHandler* h = Handler(o, [&](TweenHandler& t) {
      t.m_EffectType = Effect::Slide;
      t.m_SlideFrom = c.side;
      t.mf_Time = 0.5f;
      t.mf_Delay = 0.25f;
    });
    // The test never sets m_rect; the handler has found it by itself on activation.
    EXPECT_EQ(h->m_rect.Get(), o->GetComponent<kr::RectTransform>());
    EXPECT_TRUE(Near(h->mv_PosVec, designed));
    EXPECT_TRUE(Near(Pos(o), c.hidden));

    h->Call_Anim();
    w.Seconds(0.2);
    EXPECT_TRUE(Near(Pos(o), c.hidden)) << "still waiting for its delay";
    // At 0.5 s the slide is 0.25 s into its 0.5 s, about halfway. From the left that is near x
    // -690, between -1500 and 120.
    w.Seconds(0.3);
    EXPECT_FALSE(Near(Pos(o), c.hidden, 1));
    EXPECT_FALSE(Near(Pos(o), designed, 1));
    w.Seconds(0.35);
    EXPECT_TRUE(Near(Pos(o), designed));

    // Moves the element away from its designed place, to show that the exit starts from where it
    // stands and not from the recorded position.
    Place(o, movedTo);
    h->Reverse_Anim();
    w.Seconds(0.1);
    EXPECT_FALSE(Near(Pos(o), movedTo, 1)) << "the exit has no delay";
    w.Seconds(0.5);
    EXPECT_TRUE(Near(Pos(o), c.exitEnd));
    w.E().Destroy(o);
    w.Frames(1);
  }
}

TEST_F(TweenHandlerTest, SlideFromNoneNeverMovesButItsFadeAndBackgroundStillAct) {
  kr::Object* o = w.Element("Panel", {40, 30});
  TweenHandler* h = Handler(o, [](TweenHandler& t) {
    t.m_EffectType = Effect::Slide;
    t.m_SlideFrom = Side::None;
    t.mb_WithAlphaFade = true;
    t.mb_isBG = true;
    t.mf_AlphaVal = 0.75f;
    t.mf_Time = 0.4f;
  });
  auto* img = o->GetComponent<kr::Image>();
  EXPECT_TRUE(Near(Pos(o), {40, 30}));
  EXPECT_FLOAT_EQ(img->color.a, 0);
  EXPECT_FALSE(img->Enabled());

  h->Call_Anim();
  EXPECT_TRUE(img->Enabled());
  w.Seconds(0.5);
  EXPECT_TRUE(Near(Pos(o), {40, 30}));
  EXPECT_FLOAT_EQ(img->color.a, 0.75f);

  h->Reverse_Anim();
  // The image is switched off at the call, but the fade goes on underneath and still brings the
  // alpha to 0.
  EXPECT_FALSE(img->Enabled());
  w.Seconds(0.5);
  EXPECT_TRUE(Near(Pos(o), {40, 30}));
  EXPECT_FLOAT_EQ(img->color.a, 0);
}

TEST_F(TweenHandlerTest, ScaleWithRotationGrowsAndSwingsInButTheExitOnlyFlattensInAFlash) {
  kr::Object* o = w.Element("Button");
  // A designed angle other than 0 shows that the swing returns to the recorded angle and not
  // simply to zero.
  o->SetLocalEulerAngles({0, 0, 10});
  TweenHandler* h = Handler(o, [](TweenHandler& t) {
    t.m_EffectType = Effect::Scale;
    t.mb_NeedRotation = true;
    t.mf_Time = 0.5f;
  });
  // Hidden means flattened in y; x stays at 1, so the element opens vertically.
  EXPECT_EQ(o->LocalScale(), kr::Vec3(1, 0, 0));

  h->Call_Anim();
  EXPECT_NEAR(ZAngle(*o), 45, 1e-3);  // turned at once, before the first step
  w.Seconds(0.25);
  // Half of the 0.5 s has passed, so the height is about half. The angle only has to lie clearly
  // between the 45 it started from and the designed 10.
  EXPECT_NEAR(o->LocalScale().y, 0.5f, 0.05f);
  EXPECT_GT(ZAngle(*o), 10.5f);
  EXPECT_LT(ZAngle(*o), 44.5f);
  w.Seconds(0.3);
  EXPECT_EQ(o->LocalScale(), kr::Vec3(1, 1, 0));
  EXPECT_NEAR(ZAngle(*o), 10, 1e-3);

  h->Reverse_Anim();
  // The exit ignores mf_Time: the element still has some height after one frame and is flat after
  // four, while its angle stays at the designed 10.
  w.Frames(1);
  EXPECT_GT(o->LocalScale().y, 0);
  w.Frames(3);  // 0.05 s
  EXPECT_EQ(o->LocalScale(), kr::Vec3(1, 0, 0));
  EXPECT_NEAR(ZAngle(*o), 10, 1e-3);
}

// Designed at alpha 1 and shown at 0.5: the exit fades towards the captured alpha, up, and the
// completion drops it to 0.
TEST_F(TweenHandlerTest, ImageAlphaFadeEntersShortOfItsTimeAndExitsTowardsTheCapturedAlphaThenVanishes) {
  kr::Object* o = w.Element("Badge");
  auto* img = o->GetComponent<kr::Image>();
  img->color = {0.2f, 0.4f, 0.6f, 1};
  TweenHandler* h = Handler(o, [](TweenHandler& t) {
    t.m_EffectType = Effect::AlphaFade;
    t.mf_AlphaVal = 0.5f;
    t.mf_Time = 0.6f;
    t.mf_RevDelay = 0.2f;
  });
  EXPECT_EQ(h->mc_Originalcolor, kr::Color(0.2f, 0.4f, 0.6f, 1));
  // Hiding takes away only the alpha; red, green and blue stay, so the fade in brings back the
  // same colour.
  EXPECT_EQ(img->color, kr::Color(0.2f, 0.4f, 0.6f, 0));

  h->Call_Anim();
  w.Seconds(0.25);
  EXPECT_GT(img->color.a, 0.1f);
  EXPECT_LT(img->color.a, 0.4f);
  w.Seconds(0.27);  // 0.5 s: mf_Time less 0.1 s
  EXPECT_FLOAT_EQ(img->color.a, 0.5f);
  EXPECT_FLOAT_EQ(img->color.b, 0.6f);

  h->Reverse_Anim();
  w.Seconds(0.15);
  EXPECT_FLOAT_EQ(img->color.a, 0.5f) << "waits mf_RevDelay";
  // 0.5 s after the call and 0.3 s past the delay, the alpha has gone up from 0.5, where a plain
  // fade out would have brought it down.
  w.Seconds(0.35);
  EXPECT_GT(img->color.a, 0.55f);
  EXPECT_LT(img->color.a, 0.95f);
  w.Seconds(0.35);
  EXPECT_FLOAT_EQ(img->color.a, 0);
  EXPECT_FLOAT_EQ(img->color.r, 0.2f);
}

TEST_F(TweenHandlerTest, TextAlphaFadeActsOnTheLabelAndLeavesTheImageAlone) {
  kr::Object* o = w.Element("Caption");
  auto* label = o->AddComponent<kr::Text>();
  o->SetActive(false);
  // The label needs its designed colour while the element is still off, because the handler
  // records it on activation.
  label->color = {1, 1, 1, 1};
  TweenHandler* h = Handler(o, [](TweenHandler& t) {
    t.m_EffectType = Effect::AlphaFade;
    t.mb_IsText = true;
    t.mf_AlphaVal = 0.8f;
    t.mf_Time = 0.3f;
  });
  auto* img = o->GetComponent<kr::Image>();
  EXPECT_FLOAT_EQ(label->color.a, 0);
  h->Call_Anim();
  // As with the image, the entrance takes mf_Time less 0.1 s, here 0.2 s, so it is finished at
  // 0.25 s.
  w.Seconds(0.25);
  EXPECT_FLOAT_EQ(label->color.a, 0.8f);
  h->Reverse_Anim();
  w.Seconds(0.15);
  // Unlike the image, the label heads straight for 0: halfway through its 0.3 s it is near 0.4,
  // below the 0.8 it started from.
  EXPECT_GT(label->color.a, 0.1f);
  EXPECT_LT(label->color.a, 0.7f);
  w.Seconds(0.2);
  EXPECT_FLOAT_EQ(label->color.a, 0);
  EXPECT_FLOAT_EQ(img->color.a, 1);
}

TEST_F(TweenHandlerTest, ImageFillFillsToItsValueAndEmptiesAndFollowsItsLoopMode) {
  kr::Object* once = w.Element("Bar");
  TweenHandler* h = Handler(once, [](TweenHandler& t) {
    t.m_EffectType = Effect::ImageFill;
    t.mf_FillVal = 0.7f;
    t.mf_Time = 0.5f;
  });
  kr::Object* pingPong = w.Element("Timer");
  TweenHandler* p = Handler(pingPong, [](TweenHandler& t) {
    t.m_EffectType = Effect::ImageFill;
    t.mf_FillVal = 1;
    t.mf_Time = 0.5f;
    // The bar above keeps the default loop mode and must stop when full; this one must turn round
    // and go on.
    t.loopType = kr::LoopMode::PingPong;
  });
  auto* bar = once->GetComponent<kr::Image>();
  auto* timer = pingPong->GetComponent<kr::Image>();
  EXPECT_FLOAT_EQ(bar->fillAmount, 0);
  EXPECT_FLOAT_EQ(timer->fillAmount, 0);

  h->Call_Anim();
  p->Call_Anim();
  w.Seconds(0.25);
  // 0.25 s of 0.5 s is half of 0.7, which is 0.35. The exit passes the same value halfway down.
  EXPECT_NEAR(bar->fillAmount, 0.35f, 0.03f);
  w.Seconds(0.3);
  EXPECT_FLOAT_EQ(bar->fillAmount, 0.7f);
  w.Seconds(0.2);  // 0.75 s: on the way back
  // The timer took 0.5 s to fill and has emptied for 0.25 s of the next 0.5 s, which leaves about
  // 0.5.
  EXPECT_NEAR(timer->fillAmount, 0.5f, 0.05f);
  EXPECT_TRUE(w.tweens->IsTweening(*pingPong));

  h->Reverse_Anim();
  w.Seconds(0.25);
  EXPECT_NEAR(bar->fillAmount, 0.35f, 0.03f);
  w.Seconds(0.3);
  EXPECT_FLOAT_EQ(bar->fillAmount, 0);
}

TEST_F(TweenHandlerTest, ABackgroundImageIsShownAtTheEntranceCallAndHiddenAtTheExitCallWhateverTheEffect) {
  for (Effect effect : {Effect::Slide, Effect::Scale, Effect::AlphaFade, Effect::ImageFill}) {
    SCOPED_TRACE(static_cast<int>(effect));
    kr::Object* o = w.Element("Backdrop");
    TweenHandler* h = Handler(o, [&](TweenHandler& t) {
      t.m_EffectType = effect;
      t.mb_isBG = true;
      // With a delay this long the effect itself has not begun when the exit is called at 0.5 s,
      // so the image is seen to follow the two calls and not the tween.
      t.mf_Delay = 1;
    });
    auto* img = o->GetComponent<kr::Image>();
    EXPECT_FALSE(img->Enabled());
    h->Call_Anim();
    EXPECT_TRUE(img->Enabled());
    w.Seconds(0.5);
    h->Reverse_Anim();
    EXPECT_FALSE(img->Enabled());
    w.E().Destroy(o);
    w.Frames(1);
  }
}

TEST_F(TweenHandlerTest, AnElementHiddenMidwayComesBackHiddenAndStillKnowsWhereItBelongs) {
  kr::Object* o = w.Element("Panel", {100, 0});
  TweenHandler* h = Handler(o, [](TweenHandler& t) {
    t.m_EffectType = Effect::Slide;
    t.m_SlideFrom = Side::Left;
    t.mf_Time = 0.5f;
  });
  h->Call_Anim();
  w.Seconds(0.25);
  // The panel is about halfway, near x -700. If activation simply recorded the current position
  // again, that would become its designed place, and later entrances would stop there.
  o->SetActive(false);
  w.Seconds(0.5);
  o->SetActive(true);
  EXPECT_TRUE(Near(h->mv_PosVec, {100, 0}));
  EXPECT_TRUE(Near(Pos(o), {-1500, 0}));
  w.Seconds(1);
  EXPECT_TRUE(Near(Pos(o), {-1500, 0})) << "the interrupted entrance does not resume by itself";

  h->Call_Anim();
  w.Seconds(0.6);
  EXPECT_TRUE(Near(Pos(o), {100, 0}));

  // Shown again after leaving: it still enters to its designed place, not to the off-screen one.
  h->Reverse_Anim();
  w.Seconds(0.6);
  // The panel now rests at its off-screen place, so recording that position on activation would
  // make the next entrance go nowhere.
  o->SetActive(false);
  o->SetActive(true);
  h->Call_Anim();
  w.Seconds(0.6);
  EXPECT_TRUE(Near(Pos(o), {100, 0}));

  // Moved by something else while hidden: that place is the designed one from now on.
  o->SetActive(false);
  Place(o, {300, 20});
  o->SetActive(true);
  EXPECT_TRUE(Near(h->mv_PosVec, {300, 20}));
  EXPECT_TRUE(Near(Pos(o), {-1500, 20}));
}

TEST_F(TweenHandlerTest, AnElementDestroyedMidwayDropsItsTweens) {
  kr::Object* o = w.Element("Panel");
  TweenHandler* h = Handler(o, [](TweenHandler& t) {
    t.m_EffectType = Effect::Slide;
    t.m_SlideFrom = Side::Up;
    t.mb_WithAlphaFade = true;
    t.mf_Time = 1;
  });
  h->Call_Anim();
  w.Seconds(0.3);
  // One tween for the slide and one for the fade that goes with it; both must go with the element.
  EXPECT_EQ(w.tweens->Count(), 2u);
  w.E().Destroy(o);
  w.Frames(2);
  EXPECT_EQ(w.tweens->Count(), 0u);
}

TEST_F(TweenHandlerTest, APageDrivesTheHandlersOnItAndBelowItThatWereActiveWhenItWasCreated) {
  kr::Object* page = w.Element("Page");
  kr::Object* title = w.Element("Title", {0, 200}, page);
  kr::Object* icon = w.Element("Icon", {0, 0}, title);
  kr::Object* later = w.Element("Later", {0, -200}, page);
  auto fill = [](TweenHandler& t) {
    t.m_EffectType = Effect::ImageFill;
    t.mf_FillVal = 1;
    t.mf_Time = 0.2f;
  };
  TweenHandler* onPage = Handler(page, fill);
  TweenHandler* onTitle = Handler(title, fill);
  Handler(icon, fill);
  Handler(later, fill);
  // Switched off before the page handler is created, so that handler collects three of the four.
  later->SetActive(false);
  auto* anim = page->AddComponent<PageAnimHandler>();
  ASSERT_EQ(anim->Tween_Objs.size(), 3u);
  // The handler on the page itself comes first, followed by those below it.
  EXPECT_EQ(anim->Tween_Objs[0].Get(), onPage);
  EXPECT_EQ(anim->Tween_Objs[1].Get(), onTitle);

  anim->Call_TweenIn();
  w.Seconds(0.3);
  for (kr::Object* o : {page, title, icon}) EXPECT_FLOAT_EQ(o->GetComponent<kr::Image>()->fillAmount, 1) << o->Name();
  // Being active later does not add it to the list, and its own activation empties its image, so
  // the fill stays at 0.
  later->SetActive(true);
  w.Seconds(0.3);
  EXPECT_FLOAT_EQ(later->GetComponent<kr::Image>()->fillAmount, 0);

  // Destroys only the handler component; the title and its image remain. The page must pass over
  // the dead entry and still play the icon after it, while the title keeps its fill of 1.
  w.E().Destroy(onTitle);
  w.Frames(1);
  anim->Call_TweenOut();
  w.Seconds(0.3);
  EXPECT_FLOAT_EQ(page->GetComponent<kr::Image>()->fillAmount, 0);
  EXPECT_FLOAT_EQ(icon->GetComponent<kr::Image>()->fillAmount, 0);
  EXPECT_FLOAT_EQ(title->GetComponent<kr::Image>()->fillAmount, 1);
}

TEST_F(TweenHandlerTest, SceneFilesSetEveryDesignerFieldByName) {
  // Fields are given under their member names, and the enum values as text.
  w.ui.Write("templates/slide_panel.json", R"({
    "object": {
      "name": "Panel",
      "components": [
        { "type": "RectTransform", "anchoredPosition": [10, 20] },
        { "type": "Image" },
        { "type": "TweenHandler", "m_EffectType": "Scale", "mb_WithAlphaFade": true, "mb_isBG": false,
          "mb_NeedRotation": true, "m_SlideFrom": "Down", "effectType": "EaseOutBack", "loopType": "PingPong",
          "mf_AlphaVal": 0.9, "mf_Time": 0.7, "mf_Delay": 0.1, "mf_RevDelay": 0.3, "mf_XVal": 1, "mf_YVal": 2,
          "mf_FillVal": 0.4, "mb_IsText": false } ]
    }
  })");
  kr::Object* o = w.E().Instantiate("templates/slide_panel.json", w.canvas);
  ASSERT_NE(o, nullptr);
  auto* h = o->GetComponent<TweenHandler>();
  ASSERT_NE(h, nullptr);
  EXPECT_EQ(h->m_EffectType, Effect::Scale);
  EXPECT_TRUE(h->mb_NeedRotation);
  EXPECT_EQ(h->m_SlideFrom, Side::Down);
  EXPECT_EQ(h->effectType, kr::Ease::EaseOutBack);
  EXPECT_EQ(h->loopType, kr::LoopMode::PingPong);
  EXPECT_FLOAT_EQ(h->mf_RevDelay, 0.3f);
  EXPECT_FLOAT_EQ(h->mf_FillVal, 0.4f);
  // The element is flat as soon as it exists, so m_EffectType was already set from the file when
  // the handler became active.
  EXPECT_EQ(o->LocalScale(), kr::Vec3(1, 0, 0)) << "hidden once active";
}

}  // namespace
}  // namespace kickramp
