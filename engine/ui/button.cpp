/*
 * Runs a button's click listeners; pointer clicks and the registered operation share Press, so
 * both respect the interactable check.
 */
#include "engine/ui/button.h"

#include "engine/core/registry.h"
#include "engine/ui/pointer_event.h"

namespace kr {

bool Button::Press() {
  if (!IsInteractable()) return false;
  onClick.Invoke(&Log());
  return true;
}

void Button::OnPointerClick(const PointerEvent& e) {
  if (e.button == PointerButton::Primary) Press();
}

KR_REGISTER_COMPONENT(Button) {
  t.Base<Selectable>();
  KR_FIELD(onClick);
  KR_OP(Press);
}

}  // namespace kr
