#include "engine/ui/canvas_group.h"

#include "engine/core/registry.h"

namespace kr {

KR_REGISTER_COMPONENT(CanvasGroup) {
  t.Field("alpha", &CanvasGroup::alpha);
  t.Field("interactable", &CanvasGroup::interactable);
  t.Field("blocksRaycasts", &CanvasGroup::blocksRaycasts);
}

}  // namespace kr
