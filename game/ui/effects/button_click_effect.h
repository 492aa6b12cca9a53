// ButtonClickEffect: a pressed control stretches briefly on its y axis, unless something already
// animates it or its image does not take the pointer. It also carries a fill setter for value
// tweens that fill the control's image.
#pragma once

#include "engine/core/component.h"
#include "engine/core/math.h"
#include "engine/core/ref.h"
#include "engine/ui/ui_fwd.h"

namespace kickramp {

class ButtonClickEffect : public kr::Component {
  KR_REGISTRY_ACCESS;

 public:
  static constexpr kr::Vec3 kPunch{0, 0.5f, 0};  // scale offset at the punch's peak
  static constexpr double kPunchSeconds = 0.2;

  void OnStart() override;
  void OnPointerDown(const kr::PointerEvent& e) override;

  // Fill of the control's image, 0..1.
  void changeVal(float val);

 private:
  kr::Ref<kr::Image> _img;  // the control's image, taken at start
};

}  // namespace kickramp
