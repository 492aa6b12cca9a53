// TweenHandler: one entrance effect and its matching exit on an interface element (panel, button,
// image or label): slide in from off-screen, grow vertically, fade in, or fill an image, optionally
// with an image fade beside it. Pages drive every handler below them at once (PageAnimHandler).
//
// Lifecycle: each time the element becomes active it takes its RectTransform into m_rect and puts
// itself into its hidden state (Set_InitialPos); Call_Anim plays the entrance towards the designed
// state, Reverse_Anim the exit. A call starts new tweens while earlier ones may still run on the same
// element; on a shared property the later request's write wins (TweenService).
//
// Two guards keep a page that is hidden and shown again correct:
//  - When the element becomes inactive, the tweens this handler requested are stopped, so a
//    half-played entrance or exit does not resume on its own when the element is shown again; the
//    next activation resets it to the hidden state and only Call_Anim plays the entrance.
//  - The designed anchored position (mv_PosVec) is taken again at an activation only when something
//    other than this handler has moved the element since it last placed it. An element that was
//    deactivated while off-screen or mid-slide keeps its designed position instead of adopting
//    the off-screen one.
//
// Units: positions in interface (reference) units, times in game seconds, alpha and fill 0..1.
#pragma once

#include <vector>

#include "engine/core/component.h"
#include "engine/core/math.h"
#include "engine/core/ref.h"
#include "engine/tween/ease.h"
#include "engine/tween/tween_params.h"
#include "engine/tween/tween_service.h"
#include "engine/ui/ui_fwd.h"

namespace kickramp {

class TweenHandler : public kr::Component {
 public:
  enum class e_EffectType : int { Slide = 0, Scale = 1, AlphaFade = 2, ImageFill = 3 };
  enum class e_SlideFrom : int { None = 0, Left = 1, Right = 2, Up = 3, Down = 4 };

  // How far off-screen a slide starts and ends, interface units from the parent's anchor.
  static constexpr float kOffScreen = 1500.0f;
  // The entrance fades end this much before mf_Time so that the fade is done as the motion settles.
  static constexpr float kFadeLead = 0.1f;
  // The exit of Scale flattens the element this fast, linearly, whatever mf_Time says.
  static constexpr float kScaleExitSeconds = 0.05f;

  e_EffectType m_EffectType = e_EffectType::Slide;
  bool mb_WithAlphaFade = false;  // also fade the element's image in and out
  bool mb_isBG = false;           // a background: its image is disabled while the element is hidden
  bool mb_NeedRotation = false;   // Scale: also swing in from a 45 degree turn about z
  e_SlideFrom m_SlideFrom = e_SlideFrom::None;
  kr::Ease effectType = kr::Ease::Linear;  // ease of every request except the linear Scale exit
  kr::LoopMode loopType = kr::LoopMode::None;  // slide, scale and fill tweens
  float mf_AlphaVal = 1;  // alpha the fade-in reaches
  float mf_Time = 0.5f;   // seconds
  float mf_Delay = 0;     // seconds before the entrance
  float mf_RevDelay = 0;  // seconds before the exit fade of AlphaFade
  float mf_XVal = 0, mf_YVal = 0;  // kept for the scenes that set them; nothing reads them
  float mf_FillVal = 1;   // fill ImageFill reaches
  bool mb_IsText = false; // AlphaFade acts on the element's Text instead of its Image
  // Captured when the element becomes active (see Set_InitialPos); white until then.
  kr::Color mc_Originalcolor = kr::Color::White();
  kr::Ref<kr::RectTransform> m_rect;
  kr::Vec2 mv_PosVec;

  void OnActivate() override;
  void OnDeactivate() override;

  // Puts the element into its hidden state.
  void Set_InitialPos();
  // The entrance towards the designed state.
  void Call_Anim();
  // The exit back to the hidden state.
  void Reverse_Anim();

  // --- targets of the tweens' steps and completions ---
  void MoveToObj(kr::Vec2 pos);  // anchored position
  void ChangeVal(float newVal);  // image fill
  void TextFade(float value);    // label alpha, colour kept
  void SpriteFade(float value);  // image alpha, colour kept
  void OnTextFadeComplete();
  void OnSpriteFadeComplete();
  void OnTextFadeReverseComplete();
  void OnSpriteFadeReverseComplete();

 private:
  kr::Image* Img() const;
  kr::Text* Label() const;
  // The label with mb_IsText, else the image; null when the element has neither.
  kr::Graphic* FadeGraphic() const;
  // The off-screen point of m_SlideFrom seen from `from` (the other coordinate kept).
  kr::Vec2 OffScreenFrom(kr::Vec2 from) const;
  bool Slides() const { return m_EffectType == e_EffectType::Slide && m_SlideFrom != e_SlideFrom::None; }
  kr::TweenService* Tweens() const;
  void Keep(kr::TweenId id);
  kr::TweenParams Params(float time, float delay, bool looped) const;

  std::vector<kr::TweenId> tweens_;  // this handler's requests that may still run
  kr::Vec2 placed_;                  // the anchored position this handler last wrote
  bool has_placed_ = false;
};

}  // namespace kickramp
