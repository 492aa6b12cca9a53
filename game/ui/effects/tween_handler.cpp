/*
 * Moves one element between a hidden and a designed state with tweens, most of whose steps call
 * back into this handler. Activation captures the designed position or colour and applies the
 * hidden state; Call_Anim and Reverse_Anim then use those captured values, so they depend on
 * Set_InitialPos having run. Requests pass through Keep, and deactivation stops what it recorded.
 * Slide positions go through MoveToObj, which also records them so that the next activation can
 * recognise the handler's own placement.
 */
#include "game/ui/effects/tween_handler.h"

#include <algorithm>

#include "engine/core/engine.h"
#include "engine/core/object.h"
#include "engine/core/registry.h"
#include "engine/ui/image.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/text.h"

namespace kickramp {

// These names and numbers repeat the enum declarations in the header, so a new effect or direction
// needs an entry in both places.
KR_REGISTER_ENUM(TweenHandler::e_EffectType, {{"Slide", 0}, {"Scale", 1}, {"AlphaFade", 2}, {"ImageFill", 3}});
KR_REGISTER_ENUM(TweenHandler::e_SlideFrom, {{"None", 0}, {"Left", 1}, {"Right", 2}, {"Up", 3}, {"Down", 4}});

KR_REGISTER_COMPONENT(TweenHandler) {
  KR_FIELDS(m_EffectType, mb_WithAlphaFade, mb_isBG, mb_NeedRotation, m_SlideFrom, effectType, loopType,
            mf_AlphaVal, mf_Time, mf_Delay, mf_RevDelay, mf_XVal, mf_YVal, mf_FillVal, mb_IsText,
            mc_Originalcolor, m_rect, mv_PosVec);
  KR_OPS(Set_InitialPos, Call_Anim, Reverse_Anim, ChangeVal, TextFade, SpriteFade, OnTextFadeComplete,
         OnSpriteFadeComplete, OnTextFadeReverseComplete, OnSpriteFadeReverseComplete);
}

void TweenHandler::OnActivate() {
  m_rect = GetComponent<kr::RectTransform>();
  Set_InitialPos();
}

void TweenHandler::OnDeactivate() {
  if (kr::TweenService* tw = Tweens())
    for (auto it = tweens_.rbegin(); it != tweens_.rend(); ++it) tw->Stop(*it);
  tweens_.clear();
}

void TweenHandler::Set_InitialPos() {
  switch (m_EffectType) {
    case e_EffectType::Slide:
      if (kr::RectTransform* rt = m_rect.Get()) {
        kr::Vec2 now = rt->AnchoredPosition();
        // Example with Left: a panel designed at (0, 40) is stored and placed at (-1500, 40). If
        // it is hidden there, the next activation finds it where placed_ says and keeps (0, 40).
        // Had a layout moved it to (200, 40), that would become the designed position.
        if (!has_placed_ || !(now == placed_)) mv_PosVec = now;
        if (m_SlideFrom != e_SlideFrom::None) MoveToObj(OffScreenFrom(mv_PosVec));
      }
      break;
    case e_EffectType::Scale:
      // Flat in y and z; the entrance grows y only, so the element stays without depth.
      GetObject().SetLocalScale({1, 0, 0});
      break;
    case e_EffectType::AlphaFade:
      if (kr::Graphic* g = FadeGraphic()) {
        mc_Originalcolor = g->color;
        g->SetAlpha(0);
      }
      break;
    case e_EffectType::ImageFill:
      ChangeVal(0);
      break;
  }
  kr::Image* img = Img();
  if (mb_WithAlphaFade && img) {
    mc_Originalcolor = img->color;
    img->SetAlpha(0);
  }
  if (mb_isBG && img) img->SetEnabled(false);
}

void TweenHandler::Call_Anim() {
  kr::TweenService* tw = Tweens();
  kr::Image* img = Img();
  if (tw) {
    switch (m_EffectType) {
      case e_EffectType::Slide:
        // Starts at the current position rather than the off-screen constant, so an entrance
        // called during an exit turns round from where the element is. The start is read now, even
        // when mf_Delay holds the motion back.
        if (Slides() && m_rect)
          Keep(tw->Value(*this, m_rect->AnchoredPosition(), mv_PosVec, Params(mf_Time, mf_Delay, true),
                         [this](kr::Vec2 p) { MoveToObj(p); }));
        break;
      case e_EffectType::Scale: {
        kr::TweenParams p = Params(mf_Time, mf_Delay, true);
        // Activation left the scale at (1, 0, 0); only y is tweened, so the 1 given for z in the
        // target has no effect.
        p.axes = kr::Axes::Y;
        Keep(tw->ScaleTo(*this, {1, 1, 1}, p));
        if (mb_NeedRotation) {
          p.axes = kr::Axes::Z;
          Keep(tw->RotateFrom(*this, {0, 0, 45}, p));
        }
        break;
      }
      case e_EffectType::AlphaFade:
        if (kr::Graphic* g = FadeGraphic()) {
          // With the default mf_Time of 0.5 the fade lasts 0.4 s after mf_Delay, while the motion
          // effects use the full 0.5 s.
          kr::TweenParams p = Params(mf_Time - kFadeLead, mf_Delay, false);
          if (mb_IsText) {
            p.onComplete = [this] { OnTextFadeComplete(); };
            Keep(tw->Value(*this, g->color.a, mf_AlphaVal, p, [this](float v) { TextFade(v); }));
          } else {
            p.onComplete = [this] { OnSpriteFadeComplete(); };
            Keep(tw->Value(*this, g->color.a, mf_AlphaVal, p, [this](float v) { SpriteFade(v); }));
          }
        }
        break;
      case e_EffectType::ImageFill:
        Keep(tw->Value(*this, 0.0f, mf_FillVal, Params(mf_Time, mf_Delay, true), [this](float v) { ChangeVal(v); }));
        break;
    }
    if (mb_WithAlphaFade && img) {
      kr::TweenParams p = Params(mf_Time - kFadeLead, mf_Delay, false);
      p.onComplete = [this] { OnSpriteFadeComplete(); };
      Keep(tw->Value(*this, img->color.a, mf_AlphaVal, p, [this](float v) { SpriteFade(v); }));
    }
  }
  // Outside the service check, so a background's image is enabled even when no tween can run.
  if (mb_isBG && img) img->SetEnabled(true);
}

void TweenHandler::Reverse_Anim() {
  kr::TweenService* tw = Tweens();
  kr::Image* img = Img();
  if (tw) {
    switch (m_EffectType) {
      case e_EffectType::Slide:
        if (Slides() && m_rect) {
          // Leaves from wherever the element is now: a Left slide caught at (-600, 40) goes on to
          // (-1500, 40).
          kr::Vec2 from = m_rect->AnchoredPosition();
          Keep(tw->Value(*this, from, OffScreenFrom(from), Params(mf_Time, 0, true), [this](kr::Vec2 p) { MoveToObj(p); }));
        }
        break;
      case e_EffectType::Scale: {
        kr::TweenParams p = Params(kScaleExitSeconds, 0, true);
        p.ease = kr::Ease::Linear;
        p.axes = kr::Axes::Y;
        Keep(tw->ScaleTo(*this, {1, 0, 0}, p));
        break;
      }
      case e_EffectType::AlphaFade:
        if (kr::Graphic* g = FadeGraphic()) {
          kr::TweenParams p = Params(mf_Time, mf_RevDelay, false);
          if (mb_IsText) {
            p.onComplete = [this] { OnTextFadeReverseComplete(); };
            Keep(tw->Value(*this, g->color.a, 0.0f, p, [this](float v) { TextFade(v); }));
          } else {
            p.onComplete = [this] { OnSpriteFadeReverseComplete(); };
            Keep(tw->Value(*this, g->color.a, mc_Originalcolor.a, p, [this](float v) { SpriteFade(v); }));
          }
        }
        break;
      case e_EffectType::ImageFill:
        Keep(tw->Value(*this, mf_FillVal, 0.0f, Params(mf_Time, 0, true), [this](float v) { ChangeVal(v); }));
        break;
    }
    if (mb_WithAlphaFade && img) {
      kr::TweenParams p = Params(mf_Time, 0, false);
      p.onComplete = [this] { OnSpriteFadeReverseComplete(); };
      Keep(tw->Value(*this, img->color.a, mc_Originalcolor.a, p, [this](float v) { SpriteFade(v); }));
    }
  }
  // Takes effect at the call, not when the exit tweens finish.
  if (mb_isBG && img) img->SetEnabled(false);
}

void TweenHandler::MoveToObj(kr::Vec2 pos) {
  kr::RectTransform* rt = m_rect.Get();
  if (!rt) return;
  rt->SetAnchoredPosition(pos);
  // Recorded at each step of a slide, so that a slide cut off halfway is still recognised as this
  // handler's own placement by Set_InitialPos.
  placed_ = pos;
  has_placed_ = true;
}

void TweenHandler::ChangeVal(float newVal) {
  if (kr::Image* img = Img()) img->SetFillAmount(newVal);
}

void TweenHandler::TextFade(float value) {
  if (kr::Text* t = Label()) t->SetAlpha(value);
}

void TweenHandler::SpriteFade(float value) {
  if (kr::Image* img = Img()) img->SetAlpha(value);
}

void TweenHandler::OnTextFadeComplete() { TextFade(mf_AlphaVal); }
void TweenHandler::OnSpriteFadeComplete() { SpriteFade(mf_AlphaVal); }
// The exit completions write 0 whatever value the fade was heading for, which is the alpha
// Set_InitialPos gives a hidden element.
void TweenHandler::OnTextFadeReverseComplete() { TextFade(0); }
void TweenHandler::OnSpriteFadeReverseComplete() { SpriteFade(0); }

kr::Image* TweenHandler::Img() const { return GetComponent<kr::Image>(); }
kr::Text* TweenHandler::Label() const { return GetComponent<kr::Text>(); }

kr::Graphic* TweenHandler::FadeGraphic() const {
  if (mb_IsText) return Label();
  return Img();
}

// Replaces one coordinate and keeps the other: Up from (40, -20) gives (40, 1500). None gives the
// point back unchanged.
kr::Vec2 TweenHandler::OffScreenFrom(kr::Vec2 from) const {
  switch (m_SlideFrom) {
    case e_SlideFrom::Left: return {-kOffScreen, from.y};
    case e_SlideFrom::Right: return {kOffScreen, from.y};
    case e_SlideFrom::Up: return {from.x, kOffScreen};
    case e_SlideFrom::Down: return {from.x, -kOffScreen};
    case e_SlideFrom::None: break;
  }
  return from;
}

kr::TweenService* TweenHandler::Tweens() const { return GetEngine().GetService<kr::TweenService>(); }

// Records a request for OnDeactivate to stop. Finished ids are dropped here, so the list does not
// grow with repeated entrances. The service is used without a null test because the callers hold
// one when they make the request.
void TweenHandler::Keep(kr::TweenId id) {
  if (!id) return;
  kr::TweenService* tw = Tweens();
  std::erase_if(tweens_, [tw](kr::TweenId t) { return !tw->IsRunning(t); });
  tweens_.push_back(id);
}

kr::TweenParams TweenHandler::Params(float time, float delay, bool looped) const {
  kr::TweenParams p;
  p.time = time;
  p.delay = delay;
  p.ease = effectType;
  // Fades pass false: they carry a completion that writes the end alpha, and that presupposes a
  // tween which ends.
  p.loop = looped ? loopType : kr::LoopMode::None;
  p.space = kr::TweenSpace::Local;
  return p;
}

}  // namespace kickramp
