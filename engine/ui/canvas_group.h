// CanvasGroup: settings for an element and everything below it: alpha multiplies into every
// graphic (a page fading in), interactable switches its controls off without greying the
// layout out, blocksRaycasts lets the pointer pass through to what lies beneath.
#pragma once

#include "engine/ui/ui_component.h"

namespace kr {

class CanvasGroup : public UiComponent {
 public:
  float alpha = 1;
  bool interactable = true;
  bool blocksRaycasts = true;

  Role UiRole() const override { return Role::Group; }
  void SetAlpha(float a) { alpha = a; }
};

}  // namespace kr
