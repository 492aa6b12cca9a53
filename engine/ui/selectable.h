// Selectable: a control the pointer can use (Button, Dropdown). While it cannot be used it does
// not react and shows the disabled colour; otherwise its target graphic is tinted by state
// (highlighted under the mouse, pressed while held).
//
// It can be used when the component is enabled, `interactable` is set and no CanvasGroup above it
// has interactable off.
#pragma once

#include "engine/core/math.h"
#include "engine/core/ref.h"
#include "engine/ui/graphic.h"
#include "engine/ui/ui_component.h"

namespace kr {

class Selectable : public UiComponent {
 public:
  bool interactable = true;
  Ref<Graphic> targetGraphic;  // null: the graphic on the control's own object
  Color normalColor = Color::White();
  Color highlightedColor{0.96f, 0.96f, 0.96f, 1};
  Color pressedColor{0.78f, 0.78f, 0.78f, 1};
  Color disabledColor{0.78f, 0.78f, 0.78f, 0.5f};

  Role UiRole() const override { return Role::Selectable; }
  bool IsInteractable() const;
  void SetInteractable(bool on) { interactable = on; }
  Graphic* Target() const;

  // Pointer state, kept by the UiService.
  void SetPointerState(bool hovered, bool pressed) { hovered_ = hovered; pressed_ = pressed; }
  bool Hovered() const { return hovered_; }
  bool Pressed() const { return pressed_; }
  // The tint for the current state; `groupsAllow` is false under a non-interactable group.
  Color StateColor(bool groupsAllow) const;

 private:
  bool hovered_ = false;
  bool pressed_ = false;
};

}  // namespace kr
