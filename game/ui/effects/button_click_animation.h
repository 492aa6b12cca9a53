// ButtonClickAnimation: a pressed control shrinks briefly and springs back. Every press removes the
// tweens running on the control (the newest first), resets its scale to one and punches the scale
// inwards, so presses in quick succession restart the punch rather than stacking it.
//
// The in-game and menu controllers enable or disable this component with the control's visibility
// or lock state; a disabled component does not react.
#pragma once

#include "engine/core/component.h"
#include "engine/core/math.h"
#include "engine/core/ref.h"
#include "engine/ui/ui_fwd.h"

namespace kickramp {

class ButtonClickAnimation : public kr::Component {
  KR_REGISTRY_ACCESS;

 public:
  static constexpr kr::Vec3 kPunch{-0.1f, -0.1f, -0.1f};  // scale offset at the punch's peak
  static constexpr double kPunchSeconds = 0.5;
  static constexpr double kPunchDelaySeconds = 0.06;

  void OnPointerDown(const kr::PointerEvent& e) override;

 private:
  // Kept for the scenes' vocabulary; nothing reads it.
  [[maybe_unused]] kr::Ref<kr::CanvasGroup> _BtnCanvasGroup;
};

}  // namespace kickramp
