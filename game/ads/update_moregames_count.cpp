/*
 * Fills in the badge's text reference on activation and registers that field with the engine.
 */
#include "game/ads/update_moregames_count.h"

#include "engine/core/object.h"
#include "engine/core/registry.h"
#include "engine/ui/text.h"

namespace kickramp {

void UpdateMoregamesCount::OnActivate() {
  // A reference that is already set is kept.
  if (!_CountText.Get()) _CountText = GetObject().GetComponent<kr::Text>();
}

KR_REGISTER_COMPONENT(UpdateMoregamesCount) { KR_FIELD(_CountText); }

}  // namespace kickramp
