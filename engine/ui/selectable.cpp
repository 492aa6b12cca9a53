/*
 * Answers whether a control may react and which tint it shows, from its own flags, its parents'
 * groups and the stored pointer state.
 */
#include "engine/ui/selectable.h"

#include "engine/core/object.h"
#include "engine/core/registry.h"
#include "engine/ui/canvas_group.h"

namespace kr {

bool Selectable::IsInteractable() const {
  if (!interactable || !IsActiveAndEnabled()) return false;
  // Starts at the control's own object, so a group there counts too; disabled groups are skipped.
  for (const Object* o = &GetObject(); o; o = o->Parent())
    if (auto* g = o->GetComponent<CanvasGroup>(); g && g->Enabled() && !g->interactable) return false;
  return true;
}

Graphic* Selectable::Target() const {
  if (Graphic* g = targetGraphic.Get()) return g;
  return GetObject().GetComponent<Graphic>();
}

Color Selectable::StateColor(bool groupsAllow) const {
  // Order sets priority: disabled beats pressed, and pressed beats highlighted.
  if (!interactable || !Enabled() || !groupsAllow) return disabledColor;
  if (pressed_) return pressedColor;
  if (hovered_) return highlightedColor;
  return normalColor;
}

KR_REGISTER_COMPONENT(Selectable) {
  t.Abstract();
  KR_FIELD(interactable);
  KR_FIELD(targetGraphic);
  KR_FIELD(normalColor);
  KR_FIELD(highlightedColor);
  KR_FIELD(pressedColor);
  KR_FIELD(disabledColor);
}

}  // namespace kr
