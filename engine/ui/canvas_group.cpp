/*
 * Registers CanvasGroup and its three settings with the component registry.
 */
#include "engine/ui/canvas_group.h"

#include "engine/core/registry.h"

namespace kr {

KR_REGISTER_COMPONENT(CanvasGroup) {
  KR_FIELD(alpha);
  KR_FIELD(interactable);
  KR_FIELD(blocksRaycasts);
}

}  // namespace kr
